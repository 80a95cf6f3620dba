#!/usr/bin/env bash
# Line editing in a real terminal: the program runs in a detached tmux window of its own
# (a server on a socket of this test only, removed at the end), keys beyond ASCII are typed, and the screen as
# tmux draws it must show exactly the text the program kept. Run without any locale: the
# program counts columns by its own table.
#
# Usage: tmux_editing_test.sh BINARY
# Exits 77, which CTest counts as skipped, where tmux is missing.
set -euo pipefail
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR

if (($# != 1)); then
  echo "usage: $0 BINARY" >&2
  exit 2
fi
binary=$1
if ! command -v tmux >/dev/null; then
  echo "SKIPPED: tmux is not installed"
  exit 77
fi

folder=$(mktemp -d)
socket="$folder/tmux"
# (every tmux command within a time limit: a hung server fails the test, with its line)
run_tmux() { timeout 10 env -u TMUX tmux -u -S "$socket" -f /dev/null "$@"; }
trap 'run_tmux kill-server 2>/dev/null || true; rm -rf "$folder"' EXIT

timeout 10 env -u LANG -u LC_ALL -u LC_CTYPE -u TMUX tmux -u -S "$socket" -f /dev/null \
  new-session -d -x 80 -y 25 "$binary"

screen() { run_tmux capture-pane -p -t 0; }

# Waits until the screen has a line equal to $1 (trailing blanks aside).
wait_for_line() {
  for _ in $(seq 200); do
    if screen | sed 's/ *$//' | grep -qxF -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "FAILED: no line \"$1\" on the screen:"
  screen
  exit 1
}

keys() { run_tmux send-keys -t 0 "$@"; }

wait_for_line "-----Press any key to Continue-----"
keys -l "é"  # one key, one page: page two must be seen
wait_for_line "-----Press any key to continue-----"
keys -l "€"
wait_for_line "How will you name your character :"

# A wide character taken back, then a combining mark taken back from its letter.
keys -l "AB界"
wait_for_line "How will you name your character : AB界"
keys BSpace
keys -l "Z"
wait_for_line "How will you name your character : ABZ"
e_acute=$(printf 'e\xcc\x81')  # e and a combining acute accent: two characters, one column
keys -l "$e_acute"
wait_for_line "How will you name your character : ABZ$e_acute"
keys BSpace  # the letter goes with its mark
keys -l "x"
wait_for_line "How will you name your character : ABZx"

# Ctrl-U over wide and combining characters erases every column they took.
keys -l "界é"
wait_for_line "How will you name your character : ABZx界é"
keys C-u
keys -l "$(printf '\xcc\x81')"  # a mark first on the line: nothing of the line to go with
keys -l "ABZx"
wait_for_line "How will you name your character : ABZx"
keys Enter
wait_for_line " 'Tis a good name, ABZx."

# An answer keeps one character, and the echo shows no more.
keys -l "fem"
wait_for_line " Is it a male or female name (M/F)f"
keys Enter
wait_for_line " by entering a number (1-7) :"

# At 40 and 80 columns, after Backspace and Ctrl-U the screen shows what the line holds: an
# emoji joined by ZWJ and a flag (one glyph each in tmux), a letter with its mark, and a wide
# character that wraps early at the right margin of 40 columns (the prompt takes 35).
family=$(printf '\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7')
flag=$(printf '\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa')
prompt="How will you name your character : "
# Each case: what is typed (BS for Backspace, CU for Ctrl-U), then the line the screen shows,
# across the wrap: the rows from the prompt's on, joined.
cases=(
  "ab|$family|BS|Z"          "${prompt}abZ"
  "a|$flag|BS|Q"             "${prompt}aQ"
  "abc|$e_acute|BS|d"        "${prompt}abcd"
  "abcd|界|BS|Z"             "${prompt}abcdZ"
  "abcd|界|BS|BS|e"          "${prompt}abce"
  "abcdefg|界|CU|Zo"         "${prompt}Zo"
  "x|$family|y|CU|W"         "${prompt}W"
)
# The joined text of the rows from the one that begins with the prompt to the end.
line_shown() {
  screen | awk -v p="$prompt" 'index($0, p) == 1 { text = ""; on = 1 }
    on { sub(/ +$/, ""); text = text $0 } END { print text }'
}
for width in 40 80; do
  for ((i = 0; i < ${#cases[@]}; i += 2)); do
    # A server of its own for each case: a new one on a socket just left may not start.
    run_tmux kill-server 2>/dev/null || true
    socket="$folder/tmux-$width-$i"
    env -u LANG -u LC_ALL -u LC_CTYPE -u TMUX tmux -u -S "$socket" -f /dev/null \
      new-session -d -x "$width" -y 25 "$binary"
    wait_for_line "-----Press any key to Continue-----"
    keys -l x
    wait_for_line "-----Press any key to continue-----"
    keys -l x
    wait_for_line "How will you name your character :"
    IFS='|' read -r -a steps <<<"${cases[i]}"
    for step in "${steps[@]}"; do
      case $step in
        BS) keys BSpace ;;
        CU) keys C-u ;;
        *) keys -l "$step" ;;
      esac
      sleep 0.05
    done
    for _ in $(seq 100); do
      [[ $(line_shown) == "${cases[i + 1]}" ]] && break
      sleep 0.05
    done
    if [[ $(line_shown) != "${cases[i + 1]}" ]]; then
      echo "FAILED at $width columns, typed ${cases[i]}: the screen shows \"$(line_shown)\""
      screen
      exit 1
    fi
  done
done
# A terminal one column wide: a wide character fits no row, and tmux draws none. Taking it
# back must leave the rows above the prompt as they were. Each row holds one character; the
# screen is read as one text, blanks left out.
run_tmux kill-server 2>/dev/null || true
socket="$folder/tmux-narrow"
env -u LANG -u LC_ALL -u LC_CTYPE -u TMUX tmux -u -S "$socket" -f /dev/null \
  new-session -d -x 1 -y 150 "$binary"
narrow_screen() { screen | tr -d ' \n'; }
wait_for_text() {
  for _ in $(seq 100); do
    [[ $(narrow_screen) == "$1" ]] && return 0
    sleep 0.05
  done
  echo "FAILED at one column: the screen reads \"$(narrow_screen)\", not \"$1\""
  exit 1
}
page_two="WelcometotheDicewrightThisprogramisatyourservice.First,"
name_prompt="Howwillyounameyourcharacter:"
keys -l x
sleep 0.2
keys -l x
wait_for_text "$page_two$name_prompt"
keys -l "ab界"
sleep 0.2
keys BSpace
wait_for_text "$page_two${name_prompt}ab${name_prompt}ab"

echo "PASSED"
