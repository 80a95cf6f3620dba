#!/usr/bin/env bash
# What the whole program costs as a process, each figure set beside a reference that does the
# same work as the program's side and nothing more, timed by bench/whole_run.cc in alternating
# pairs (program, reference, program, reference...), as medians:
#   - start-up to the first page (a run with no input shows the first welcome page, finds the
#     input ended at its key and ends, status 2), and a scripted run of one character (shown
#     once, accepted, not printed), each against the floor (bench/floor.cc): a program of the
#     same C++ runtime that writes the same bytes and reads the same keys as cheaply as it can;
#   - the peak resident memory of the one character (GNU time's maximum resident set size, the
#     largest of five), with /bin/true's for scale;
#   - a run of 10 characters on a real terminal, standard input and output a pseudo-terminal,
#     keys typed after each question, and once all typed ahead; and the same keys from a file
#     into a pseudo-terminal, a pipe and /dev/null: against the floor;
#   - a 1 MB name line through a pipe, against one cat reading the same bytes through the same
#     kind of pipe;
#   - 10,000 characters made through pipes (keys in, screens out), against one cat reading the
#     same keys and writing as many bytes through the same kinds of pipes.
# Goals: peak resident memory under 4 MiB (the exit status is 1 when it is missed); start-up at
# most 1.1 times the floor, on the terminal at most 1.15 times; the name line within 3 times
# cat and the 10,000 characters within 2.5 times. A busy machine can push a time over, so time
# goals are reported.
#
# Usage: bench/whole_process.sh [PROGRAM [FLOOR RUNNER]]
#   (defaults: build/driver/dicewright, build/bench/dicewright_floor,
#    build/bench/dicewright_whole_run); PAIRS (default 101) sets the number of pairs.
set -euo pipefail

program=${1:-build/driver/dicewright}
floor=${2:-build/bench/dicewright_floor}
runner=${3:-build/bench/dicewright_whole_run}
startup_goal=1.1
pty_goal=1.15
name_goal=3
characters_goal=2.5
runs=${PAIRS:-101}
goal_kib=4096
memory_runs=5

if [[ ! -x $program ]]; then
  echo "whole_process.sh: no program at $program; build it first" >&2
  exit 1
fi
if [[ ! -x $floor || ! -x $runner ]]; then
  echo "whole_process.sh: no floor program or runner at $floor, $runner; build them first" >&2
  exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
  echo "whole_process.sh: needs GNU time at /usr/bin/time (Debian package time)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
no_input=/dev/null
one_character=$work/one-character
printf 'xxBob\nm\n7\n3\ny\nn\nn\n' >"$one_character"

# Runs the program once with standard input from $1 and checks how it ended and what it showed.
check_run() {
  local input=$1 expected_status=$2 expected_text=$3 status=0
  "$program" <"$input" >"$work/screen" 2>/dev/null || status=$?
  if ((status != expected_status)) || ! grep -qF "$expected_text" "$work/screen"; then
    echo "whole_process.sh: $program with input $input ended with status $status," \
      "expected $expected_status and the text \"$expected_text\"" >&2
    exit 1
  fi
}

# Prints the largest peak resident memory in KiB of $memory_runs runs of the command after $1,
# with standard input from $1.
peak_kib() {
  local input=$1
  shift
  local peak=0 kib
  for ((i = 0; i < memory_runs; i++)); do
    /usr/bin/time -o "$work/time" -f %M "$@" <"$input" >/dev/null 2>&1 || true
    kib=$(tail -n 1 "$work/time")
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}

verdict_of() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "met" : "MISSED") }'; }

row() {
  printf '%-34s %10s %10s %7s  %s\n' "$@"
}

# Prints a row for "name" ($1) from the runner's medians ($2) with an optional goal ($3).
pair_row() {
  local name=$1 measured least ratio goal=""
  read -r measured least ratio <<<"$2"
  [[ -n ${3:-} ]] && goal=$(verdict_of "$ratio" "$3")
  row "$name" "$measured us" "$least us" "${ratio}x" "$goal"
}

# A dialogue file for the runner: each step its question, then its keys with \n and \r as
# escapes (see whole_run.cc). Here the steps of keys given at once: one step of them all.
keys_dialogue() {
  printf '%s\n' 'Welcome.'
  sed -e 's/\\/\\\\/g' -e 's/\r/\\r/g' "$1" | awk '{ printf "%s\\n", $0 } END { printf "\n" }'
}

check_run "$no_input" 2 "Welcome."
check_run "$one_character" 0 "Your character is finished"

peak_program=$(peak_kib "$one_character" "$program")
peak_true=$(peak_kib "$one_character" /bin/true)
if ((peak_program < goal_kib)); then verdict=met; else verdict=MISSED; fi

echo "Measured on $(date -u +%F), $(nproc) of $(nproc --all) cores ($(uname -m)); program: $program"
echo
echo "The whole process against the floor (the same bytes written and keys read, the same"
echo "runtime): medians of $runs alternating pairs; memory the largest of $memory_runs runs."
echo "Goals: start-up at most ${startup_goal}x; peak resident memory under $goal_kib KiB."
row "" dicewright floor ratio goal
printf 'Welcome.\n\n' >"$work/no-keys"
pair_row "start-up to the first page" \
  "$("$runner" null "$runs" "$work/no-keys" "$program" "$floor")" "$startup_goal"
keys_dialogue "$one_character" >"$work/one-character.dialogue"
pair_row "scripted run, one character" \
  "$("$runner" null "$runs" "$work/one-character.dialogue" "$program" "$floor")"
row "peak resident memory" "$peak_program KiB" "$peak_true KiB" \
  "$(awk -v a="$peak_program" -v b="$peak_true" 'BEGIN { printf "%.2fx", a / b }')" \
  "$verdict (/bin/true for scale)"

# Ten characters, each made, accepted and not printed; the last answer ends the run.
dialogue=$work/dialogue
printf '%s\n' '-----Press any key to Continue-----' 'x' '-----Press any key to continue-----' 'x' \
  >"$dialogue"
for ((i = 1; i <= 10; i++)); do
  if ((i < 10)); then another='y\r'; else another='n\r'; fi
  printf '%s\n' 'How will you name your character : ' 'Bob\r' \
    ' Is it a male or female name (M/F)' 'm\r' ' by entering a number (1-7) : ' '7\r' \
    ' by entering a number (1-12) : ' '3\r' 'Is this OK (Y/y/N/n)' 'y\r' \
    'Print this (Y/y/N/n)' 'n\r' 'Another Character (Y/y/N/n)' "$another" >>"$dialogue"
done

echo
echo "Ten characters against their floor: medians of $runs alternating pairs."
echo "Goal: on a terminal at most ${pty_goal}x."
row "" dicewright floor ratio goal
for mode in typed ahead pty pipe null; do
  case $mode in
    typed) name="terminal, typed after each question" goal=$pty_goal ;;
    ahead) name="terminal, all typed ahead" goal=$pty_goal ;;
    *) name="keys from a file, into $mode" goal="" ;;
  esac
  pair_row "$name" "$("$runner" "$mode" "$runs" "$dialogue" "$program" "$floor")" "$goal"
done

# A name line of 1 MB, and 10,000 characters, through pipes, against cat doing the same.
big_name=$work/big-name
{ printf 'xx'; head -c 1000000 /dev/zero | tr '\0' 'a'; printf '\nm\n7\n3\ny\nn\nn\n'; } >"$big_name"
check_run "$big_name" 0 "Your character is finished"
characters=$work/characters
{
  printf 'xx'
  for ((i = 1; i < 10000; i++)); do printf 'Bob\nm\n7\n3\ny\nn\ny\n'; done
  printf 'Bob\nm\n7\n3\ny\nn\nn\n'
} >"$characters"
check_run "$characters" 0 "Your character is finished"
keys_dialogue "$big_name" >"$work/big-name.dialogue"
keys_dialogue "$characters" >"$work/characters.dialogue"
cat=$(command -v cat)

echo
echo "Through pipes, against one cat reading the same keys through the same kind of pipe (for"
echo "the 10,000 characters also writing as many bytes into one): medians of $runs pairs."
echo "Goals: the name line within ${name_goal}x cat, the 10,000 characters within ${characters_goal}x."
row "" dicewright cat ratio goal
pair_row "1 MB name line, piped" \
  "$("$runner" fed "$runs" "$work/big-name.dialogue" "$program" "$cat")" "$name_goal"
pair_row "10,000 characters, piped" \
  "$("$runner" fed-pipe "$runs" "$work/characters.dialogue" "$program" "$cat")" \
  "$characters_goal"

[[ $verdict == met ]]
