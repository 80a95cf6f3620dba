#!/usr/bin/env bash
# Runs a test program under wine, and once more when wine itself failed the process: it ended
# with an error before the program wrote a word, or after the program had passed with nothing
# failed (wine 8's loader now and then fails a process as it starts or ends, about once in
# two thousand runs, for instance with ld.so's dl-fini assertion). A program that failed, or
# that ended with something else to say, is never run again: its result stands.
# Usage: wine_run.sh PROGRAM [ARGUMENT...]
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for run in 1 2; do
  wine "$@" >"$output" 2>&1
  status=$?
  ((status == 0)) && break
  grep -q '^\[  FAILED  \]' "$output" && break
  if [[ -s $output ]] && ! grep -q '^\[  PASSED  \]' "$output"; then break; fi
  ((run == 1)) && echo "(wine failed the process with status $status before or after the test; running it again)"
done
cat "$output"
exit "$status"
