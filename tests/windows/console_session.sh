#!/usr/bin/env bash
# The Windows program as a user meets it, from the Linux side: `wine dicewright.exe` in a
# pseudo-terminal (a tmux session of its own), with LPT1 linked to a file. Both welcome pages
# turned by single keys, one character made with an edited name, the sheet shown and printed
# on LPT1, then Ctrl-C in the next dialogue: exit status 130 and the terminal as it was.
# Usage: console_session.sh DICEWRIGHT_EXE
set -euo pipefail
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR
: "${WINEPREFIX:?WINEPREFIX names the wine prefix of the tests}"
export WINEDEBUG=-all
exe=$1
if ! command -v tmux >/dev/null; then
  echo "SKIPPED: tmux is not installed"
  exit 77
fi

folder=$(mktemp -d)
link=$WINEPREFIX/dosdevices/lpt1
# (every tmux command within a time limit: a hung server fails the test, with its line)
tmux_() { timeout 10 tmux -S "$folder/tmux" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -f "$link"
  rm -rf "$folder"
}
trap cleanup EXIT

: >"$folder/lpt1.out"
rm -f "$link"
ln -s "$folder/lpt1.out" "$link"

printf -v run 'stty -g >%q; wine %q; echo $? >%q; stty -g >%q' \
  "$folder/before" "$exe" "$folder/status.tmp" "$folder/after"
# (the status file appears whole, after the settings are read back)
run+="; mv $(printf %q "$folder/status.tmp") $(printf %q "$folder/status")"
tmux_ -f /dev/null new-session -d -x 80 -y 40 "$run"
tmux_ set-option -g remain-on-exit on >/dev/null

screen() { tmux_ capture-pane -p -J -S -300; }
fail() {
  echo "FAILED: $1"
  echo "---- screen:"
  screen || true
  exit 1
}
# Waits until the screen shows text (blanks at its end do not count: the screen has none).
wait_for() {
  local text=$1
  text=${text%"${text##*[! ]}"}
  for _ in $(seq 200); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "no \"$text\" on the screen"
}
# Waits until the screen, as it stands now, shows text and no longer shows gone.
wait_for_instead() {
  local text=$1 gone=$2 now
  for _ in $(seq 200); do
    now=$(tmux_ capture-pane -p -J)
    if grep -qF -- "$text" <<<"$now" && ! grep -qF -- "$gone" <<<"$now"; then return 0; fi
    sleep 0.1
  done
  fail "no \"$text\" in place of \"$gone\""
}
keys() { tmux_ send-keys "$@"; }

wait_for '-----Press any key to Continue-----'
keys x
wait_for '-----Press any key to continue-----'
keys Up  # one key turns one page, an arrow as well
wait_for 'How will you name your character : '
keys -l 'Zoëx'
keys BSpace Left Enter
wait_for "'Tis a good name, Zoë."
keys m Enter
wait_for ' by entering a number (1-7) : '
keys 7 Enter
wait_for ' by entering a number (1-12) : '
keys 3 Enter
wait_for 'Is this OK (Y/y/N/n)'
screen | grep -qF 'Name :           Zoë, the Male Human Fighter' || fail "the sheet is not shown"
keys y Enter
wait_for 'Print this (Y/y/N/n)'
keys y Enter
wait_for 'Another Character (Y/y/N/n)'
if screen | grep -qF 'Printing failed'; then fail "printing on LPT1 failed"; fi

# What LPT1 got: the printed sheet of a Fighter, thirteen lines, each ended by CR LF.
printed=$folder/lpt1.out
[[ $(head -n 1 "$printed") == $'Name :           Zoë, the Male Human Fighter\r' ]] ||
  fail "LPT1 got another first line: $(head -n 1 "$printed" | od -c | head -3)"
(($(wc -l <"$printed") == 13)) || fail "LPT1 got $(wc -l <"$printed") lines, not 13"
(($(grep -c $'\r$' "$printed") == 13)) || fail "not every printed line ends in CR LF"

keys Enter  # another character: the dialogue starts on a cleared screen
wait_for_instead 'How will you name your character :' 'Another Character (Y/y/N/n)'
keys C-c
for _ in $(seq 100); do
  [[ -e $folder/status ]] && break
  sleep 0.1
done
[[ -e $folder/status ]] || fail "Ctrl-C did not end the run"
status=$(<"$folder/status")
((status == 130)) || fail "Ctrl-C gave exit status $status, not 130"
screen | grep -qF 'dicewright: stopped by signal 2 (Ctrl-C), exit status 130' ||
  fail "no line about the stop"
[[ $(<"$folder/before") == $(<"$folder/after") ]] || fail "the terminal's settings changed"
echo "passed: two pages, one character printed on LPT1, Ctrl-C gave 130"
