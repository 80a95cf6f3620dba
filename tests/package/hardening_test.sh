#!/usr/bin/env bash
# The program as built carries the hardening of a Debian package: a position-independent
# executable, read-only relocations bound at start-up, the stack protector, and fortified C
# library calls (in the optimized builds). Read from the binary itself with readelf, and, where
# devscripts is installed, with Debian's own hardening-check (all but the control-flow check,
# which Debian 12's start-up files cannot pass: they carry no IBT/SHSTK note, so the linked
# program carries none either). The newer flags are read from the game's own objects instead:
# control-flow protection from each object's GNU property note (IBT and SHSTK), stack clash
# protection from the compiler's switches recorded in each object's debugging information
# (GCC records them; where an object has none recorded, that flag is not checked).
# Usage: hardening_test.sh PROGRAM all|nofortify FLAGS OBJECT...
#   nofortify: the build makes no fortified calls (a Debug build, or clang), which is not
#   checked. FLAGS: the newer flags the build passed, a comma-separated list of
#   stack-clash-protection and cf-protection, or none. OBJECT: the game's objects and static
#   libraries.
# Exits 77, which CTest counts as skipped, where readelf is missing.
set -euo pipefail
if (($# < 4)) || [[ $2 != all && $2 != nofortify ]]; then
  echo "usage: $0 PROGRAM all|nofortify FLAGS OBJECT..." >&2
  exit 2
fi
program=$1
level=$2
flags=,$3,
flag_list=${3//,/ }
shift 3
objects=("$@")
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

# --- The newer flags, on every object of the game.
work=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-objects.XXXXXX")
trap 'rm -rf "$work"' EXIT
checked_objects=0
unrecorded=0
for archive in "${objects[@]}"; do
  [[ -f $archive ]] || { fail "no object or library $archive"; continue; }
  # One object at a time: an archive is unpacked into a folder of its own.
  members=("$archive")
  unpacked=
  if [[ $archive == *.a ]]; then
    unpacked=$work/$checked_objects
    mkdir "$unpacked"
    (cd "$unpacked" && ar x "$(realpath "$archive")")
    members=("$unpacked"/*)
  fi
  for object in "${members[@]}"; do
    name="$(basename "$archive")${unpacked:+($(basename "$object"))}"
    checked_objects=$((checked_objects + 1))
    if [[ $flags == *,cf-protection,* ]]; then
      notes=$(LC_ALL=C readelf -nW "$object")
      grep -qE 'x86 feature: .*IBT.*SHSTK|x86 feature: .*SHSTK.*IBT' <<<"$notes" ||
        fail "$name: no control-flow protection (no IBT and SHSTK in its property note)"
    fi
    if [[ $flags == *,stack-clash-protection,* ]]; then
      producers=$(LC_ALL=C readelf --debug-dump=info "$object" 2>/dev/null |
        grep 'DW_AT_producer' || true)
      if ! grep -q -- ' -f' <<<"$producers"; then
        unrecorded=$((unrecorded + 1))
      elif ! grep -q -- '-fstack-clash-protection' <<<"$producers"; then
        fail "$name: not compiled with -fstack-clash-protection"
      fi
    fi
  done
done
((checked_objects > 0)) || fail "no object of the game was found to check"
if ((unrecorded > 0)); then
  echo "$unrecorded object(s) record no compiler switches: stack clash protection not read there"
fi

((failures == 0)) || exit 1
echo "$(basename "$program"): PIE, RELRO, BIND_NOW, stack protector" \
  "$([[ $level == all ]] && echo "and fortified calls" || echo "(fortified calls not checked)");" \
  "$flag_list on its $checked_objects objects"
