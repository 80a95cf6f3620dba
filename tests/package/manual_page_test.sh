#!/usr/bin/env bash
# The manual page as the build installs it (compressed or not): man shows it without a warning
# from groff, with its header and NAME line, which lexgrog reads as whatis and apropos will;
# ENVIRONMENT has an entry for each variable the program or lp reads; EXIT STATUS names the
# signals that end the run, and says that SIGPIPE does not.
# Usage: manual_page_test.sh PAGE
# Exits 77, which CTest counts as skipped, where man is missing.
set -euo pipefail
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with status $?"' ERR
if (($# != 1)); then
  echo "usage: $0 PAGE" >&2
  exit 2
fi
page=$1
command -v man >/dev/null || { echo "SKIPPED: man (man-db) is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-manual.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- man shows the page: not one warning from groff (w: every kind of warning, as groff -ww).
if ! MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=w -l "$page" >"$work/man.txt" 2>"$work/errors"; then
  fail "man could not show the page"
fi
[[ ! -s $work/errors ]] || fail "man warned: $(cat "$work/errors")"
if command -v groff >/dev/null; then
  said=$(gzip -dcf "$page" | groff -man -Tutf8 -ww -z 2>&1) || true
  [[ -z $said ]] || fail "groff -ww warns about the page: $said"
fi
header=$(head -n 1 "$work/man.txt")
[[ $header == 'DICEWRIGHT(6) '* ]] || fail "the page's header is not DICEWRIGHT(6): $header"
# (grep -q reads from a here-string, not a pipe: it stops at its match, which would end a
# writer still writing by SIGPIPE and fail the pipeline.)
grep -qE '^ +dicewright [-‐−] make a random' <<<"$(grep -A 1 -x 'NAME' "$work/man.txt")" ||
  fail "the page has no NAME line for dicewright"
if command -v lexgrog >/dev/null; then
  whatis=$(lexgrog "$page" 2>&1) || true
  grep -qF '"dicewright - make a random' <<<"$whatis" || fail "lexgrog finds no whatis entry: $whatis"
fi

# --- Each variable of ENVIRONMENT is an entry of its own: a tag line at the section's indent.
section() { sed -n "/^$1\$/,/^[A-Z]/p" "$work/man.txt" | sed '1d;$d'; }
tags=$(section ENVIRONMENT | sed -n 's/^       \([^ ].*\)/\1/p' | sed 's/   .*//')
[[ $tags == $'TERM\nPATH\nLPDEST, PRINTER' ]] ||
  fail "the page's ENVIRONMENT entries are not TERM, PATH and LPDEST/PRINTER: ${tags//$'\n'/; }"

# --- EXIT STATUS names each signal that ends the run, and SIGPIPE as ignored.
status=$(section 'EXIT STATUS' | tr -s ' \n' '  ' | sed 's/‐ //g')
for signal in SIGHUP SIGINT SIGQUIT SIGTERM SIGUSR1 SIGUSR2 SIGALRM SIGVTALRM SIGPROF SIGXCPU \
  SIGXFSZ 'the real-time signals' SIGIO SIGPWR; do
  grep -qF -- "$signal" <<<"$status" || fail "EXIT STATUS does not name $signal"
done
grep -qF 'SIGPIPE is ignored' <<<"$status" || fail "EXIT STATUS does not say that SIGPIPE is ignored"
grep -qi 'every signal' <<<"$status" && fail "EXIT STATUS still says every signal ends the run"

((failures == 0)) || exit 1
echo "$(basename "$page"): shown by man without a warning; NAME, ENVIRONMENT and EXIT STATUS checked"
