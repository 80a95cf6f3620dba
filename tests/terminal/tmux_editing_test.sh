#!/usr/bin/env bash
# Line editing in a real terminal: the program runs in a detached tmux window of its own
# (a server on a socket of this test only, removed at the end), keys beyond ASCII are typed, and the screen as
# tmux draws it must show exactly the text the program kept. Run without any locale, so the
# program must take C.UTF-8 itself.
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
keys BSpace
keys -l "x"
wait_for_line "How will you name your character : ABZex"
keys Enter
wait_for_line " 'Tis a good name, ABZex."

# Ctrl-U over wide and combining characters erases every column they took.
keys -l "界é"
wait_for_line " Is it a male or female name (M/F)界é"
keys C-u
keys -l "$(printf '\xcc\x81')"  # a mark first on the line: nothing of the line to go with
keys -l "f"
wait_for_line " Is it a male or female name (M/F)f"
keys Enter
wait_for_line " by entering a number (1-7) :"
echo "PASSED"
