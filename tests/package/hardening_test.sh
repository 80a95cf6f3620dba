#!/usr/bin/env bash
# The program as built carries the hardening of a Debian package: a position-independent
# executable, read-only relocations bound at start-up, the stack protector, and fortified C
# library calls (in the optimized builds). Read from the binary itself with readelf, and, where
# devscripts is installed, with Debian's own hardening-check (all but the control-flow check,
# which Debian 12's start-up files cannot pass).
# Usage: hardening_test.sh PROGRAM all|nofortify
#   nofortify: the build makes no fortified calls (a Debug build, or clang), which is not
#   checked.
# Exits 77, which CTest counts as skipped, where readelf is missing.
set -euo pipefail
if (($# != 2)) || [[ $2 != all && $2 != nofortify ]]; then
  echo "usage: $0 PROGRAM all|nofortify" >&2
  exit 2
fi
program=$1
level=$2
command -v readelf >/dev/null || { echo "SKIPPED: readelf (binutils) is not installed"; exit 77; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# (each answer read whole before it is searched: grep -q would stop readelf by SIGPIPE)
header=$(LC_ALL=C readelf -hW "$program")
segments=$(LC_ALL=C readelf -lW "$program")
dynamic=$(LC_ALL=C readelf -dW "$program")
symbols=$(LC_ALL=C readelf --dyn-syms -W "$program")

if ! grep -qE 'Type: +DYN' <<<"$header" || ! grep -qE '\(FLAGS_1\).*\<PIE\>' <<<"$dynamic"; then
  fail "not a position-independent executable"
fi
grep -qw GNU_RELRO <<<"$segments" || fail "no read-only relocations (no GNU_RELRO segment)"
grep -qE '\(FLAGS\).*\<BIND_NOW\>|\(FLAGS_1\).*\<NOW\>' <<<"$dynamic" ||
  fail "no immediate binding (no BIND_NOW)"
grep -qw '__stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail unused)"
options=(--nocfprotection)
if [[ $level == all ]]; then
  grep -qE '__[a-z_]+_chk\>' <<<"$symbols" || fail "no fortified C library call (no __*_chk)"
else
  options+=(--nofortify)
fi

if command -v hardening-check >/dev/null; then
  if ! said=$(hardening-check "${options[@]}" "$program" 2>&1); then
    fail "hardening-check finds the program unprotected:"
    echo "$said"
  fi
else
  echo "hardening-check (devscripts) is not installed: checked with readelf alone"
fi

((failures == 0)) || exit 1
echo "$(basename "$program"): PIE, RELRO, BIND_NOW, stack protector" \
  "$([[ $level == all ]] && echo "and fortified calls" || echo "(fortified calls not checked)")"
