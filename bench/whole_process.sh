#!/usr/bin/env bash
# What the whole program costs as a process, measured with public tools and set beside
# /bin/true, the least any process costs:
#   - start-up to the first page: a run with no input shows the first welcome page, finds the
#     input ended at its key and ends (status 2);
#   - a scripted run of one character, shown once, accepted and not printed, so the printer is
#     never used;
#   - the peak resident memory of that run (GNU time's maximum resident set size);
#   - the same scripted run into /dev/null, a pipe and a pseudo-terminal, set beside its floor:
#     a program of the same C++ runtime that writes the run's bytes in one go (bench/floor.cc),
#     both timed by bench/whole_run.cc, which reads all of the output.
# Times are the median of RUNS runs (default 200) of wall-clock time; the memory is the largest
# of five runs. Goals: peak resident memory under 4 MiB, and the run into a pseudo-terminal at
# most 1.2 times its floor; the exit status is 1 when the memory goal is missed (a busy machine
# can push a time over, so the time goal is only reported). hyperfine, where installed, times
# the start-up as well.
#
# Usage: bench/whole_process.sh [PROGRAM [FLOOR RUNNER]]
#   (defaults: build/driver/dicewright, build/bench/dicewright_floor,
#    build/bench/dicewright_whole_run)
set -euo pipefail

program=${1:-build/driver/dicewright}
floor=${2:-build/bench/dicewright_floor}
runner=${3:-build/bench/dicewright_whole_run}
pty_goal=1.2
runs=${RUNS:-200}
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

# Prints the median wall-clock time in microseconds of $runs runs of the command after $1, with
# standard input from $1 and output discarded.
median_microseconds() {
  local input=$1
  shift
  local times=() start end
  for ((i = 0; i < runs; i++)); do
    start=${EPOCHREALTIME/[.,]/}
    "$@" <"$input" >/dev/null 2>&1 || true  # how it ends is checked apart
    end=${EPOCHREALTIME/[.,]/}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

row() {
  printf '%-28s %10s %10s %7s  %s\n' "$@"
}

check_run "$no_input" 2 "Welcome."
check_run "$one_character" 0 "Your character is finished"

start_program=$(median_microseconds "$no_input" "$program")
start_true=$(median_microseconds "$no_input" /bin/true)
run_program=$(median_microseconds "$one_character" "$program")
run_true=$(median_microseconds "$one_character" /bin/true)
peak_program=$(peak_kib "$one_character" "$program")
peak_true=$(peak_kib "$one_character" /bin/true)
if ((peak_program < goal_kib)); then verdict=met; else verdict=MISSED; fi

echo
echo "Whole process against /bin/true: times are the median of $runs runs, memory the largest"
echo "of $memory_runs runs. Goal: peak resident memory under $goal_kib KiB. Program: $program"
row "" dicewright /bin/true ratio goal
row "start-up to the first page" "$start_program us" "$start_true us" \
  "$(ratio "$start_program" "$start_true")"
row "scripted run, one character" "$run_program us" "$run_true us" \
  "$(ratio "$run_program" "$run_true")"
row "peak resident memory" "$peak_program KiB" "$peak_true KiB" \
  "$(ratio "$peak_program" "$peak_true")" "$verdict"

# The run against its floor, output by output: the floor writes what the program wrote there.
echo
echo "The scripted run against its floor (the same bytes in one write, the same runtime):"
echo "medians of $runs runs. Goal: into a pseudo-terminal at most ${pty_goal}x the floor."
row "" dicewright floor ratio goal
"$runner" pipe 1 "$one_character" "$work/bytes-pipe" "$program" >/dev/null
cp "$work/bytes-pipe" "$work/bytes-null"  # the same bytes: neither is a terminal
"$runner" pty 1 "$one_character" "$work/bytes-pty" "$program" >/dev/null
for output in null pipe pty; do
  measured=$("$runner" "$output" "$runs" "$one_character" - "$program")
  least=$("$runner" "$output" "$runs" "$one_character" - "$floor" "$work/bytes-$output")
  goal=""
  if [[ $output == pty ]]; then
    if awk -v a="$measured" -v b="$least" -v g="$pty_goal" 'BEGIN { exit !(a <= g * b) }'; then
      goal=met
    else
      goal=MISSED
    fi
  fi
  row "scripted run into $output" "$measured us" "$least us" "$(ratio "$measured" "$least")" \
    "$goal"
done

if command -v hyperfine >/dev/null; then
  echo
  hyperfine --warmup 20 --runs "$runs" --ignore-failure \
    "$(printf '%q' "$program") </dev/null" "/bin/true </dev/null"
fi

[[ $verdict == met ]]
