#!/usr/bin/env bash
# Checking by hand in a real terminal: runs the built program in a detached 80x25 tmux
# window, types one Human Fighter through to the end and prints the screen after each step,
# so a person can read it as a player would see it. Usage: tests/manual/tmux_check.sh [BINARY]
#
# Nothing reaches a real printer: the sheet goes to a stand-in for the spooler's `lp`, which
# keeps it in a temporary folder, shown at the end. On a machine with /dev/lp0, which the
# program would print on, the script answers N to "Print this" instead. tmux runs on a server
# of its own, so that a tmux the user has open is not touched.
set -euo pipefail
binary=$(realpath "${1:-build/driver/dicewright}")
work=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-check.XXXXXX")
# (the server's socket in the work folder: tmux leaves a socket file behind after kill-server)
socket=$work/tmux
session=check
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bin"
cat >"$work/bin/lp" <<LP
#!/bin/sh
cat > "$work/job"
LP
chmod +x "$work/bin/lp"
print_answer=y
if [[ -e /dev/lp0 ]]; then
  echo "This machine has /dev/lp0, where the program would print: the sheet is not printed."
  print_answer=n
fi

PATH="$work/bin:$PATH" tmux -S "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "$(printf '%q' "$binary"); echo \"exit status \$?\"; sleep 30"

step() {
  sleep 0.3
  printf '\n===== after: %s\n' "$1"
  tmux -S "$socket" capture-pane -t "$session" -p
}
keys() { tmux -S "$socket" send-keys -t "$session" "$@"; }

step "start"
keys x;                         step "a key on page one"
keys Up;                        step "an arrow key on page two"
keys 'Bob' Enter 'm' Enter;     step "name and sex"
keys '7' Enter;                 step "race 7"
keys '3' Enter;                 step "class 3"
keys 'n' Enter;                 step "rejected once"
keys 'y' Enter "$print_answer" Enter; step "accepted, print answered $print_answer"
keys 'n' Enter;                 step "no other character"

if [[ -f $work/job ]]; then
  printf '\n===== the printed sheet, as the stand-in for lp got it\n'
  tr -d '\r' <"$work/job"
fi
