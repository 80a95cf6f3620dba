#!/usr/bin/env bash
# Checking by hand in a real terminal: runs the built program in a detached 80x25 tmux
# window, types one Human Fighter through to the end and prints the screen after each step,
# so a person can read it as a player would see it. Usage: tests/manual/tmux_check.sh [BINARY]
set -euo pipefail
binary=${1:-build/driver/dicewright}
session=dicewright-check-$$
tmux new-session -d -s "$session" -x 80 -y 25 "$binary; echo \"exit status \$?\"; sleep 30"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT

step() {
  sleep 0.3
  printf '\n===== after: %s\n' "$1"
  tmux capture-pane -t "$session" -p
}

step "start"
tmux send-keys -t "$session" x;                 step "a key on page one"
tmux send-keys -t "$session" Up;                step "an arrow key on page two"
tmux send-keys -t "$session" 'Bob' Enter 'm' Enter; step "name and sex"
tmux send-keys -t "$session" '7' Enter;         step "race 7"
tmux send-keys -t "$session" '3' Enter;         step "class 3"
tmux send-keys -t "$session" 'n' Enter;         step "rejected once"
tmux send-keys -t "$session" 'y' Enter 'y' Enter; step "accepted and printed"
tmux send-keys -t "$session" 'n' Enter;         step "no other character"
