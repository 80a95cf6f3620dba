# Sourced by the CI scripts: run_with_file_at_lp0 SKIP_ALLOWED COMMAND... runs a test command
# (ctest) in a private mount namespace where /dev/lp0 is a regular file of its own, as on a
# machine that has a printer there, and fails unless the command passes, no test that prints
# was skipped (but those SKIP_ALLOWED matches, an extended regular expression; empty: none),
# and nothing was written to the file: the tests make every printer they use themselves.
run_with_file_at_lp0() {
  local allowed=$1
  shift
  local paper said status=0
  paper=$(mktemp "${TMPDIR:-/tmp}/dicewright-ci-lp0.XXXXXX")
  said=$(mktemp "${TMPDIR:-/tmp}/dicewright-ci-said.XXXXXX")
  bash tests/support/private_dev.sh "$paper" "$@" 2>&1 | tee "$said" || status=$?
  local skipped
  skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$said" |
    grep -E 'Print|Lpt1|Spooler|Piped' | grep -vE "${allowed:-^$}" || true)
  local written
  written=$(wc -c <"$paper")
  rm -f "$paper" "$said"
  if ((status != 0)); then
    echo "CI: with a file at /dev/lp0 the tests failed ($status)"
    return 1
  fi
  if [[ -n $skipped ]]; then
    echo "CI: with a file at /dev/lp0 printing tests were skipped:"
    echo "$skipped"
    return 1
  fi
  if ((written != 0)); then
    echo "CI: the tests wrote $written bytes to the file at /dev/lp0"
    return 1
  fi
  echo "CI: with a file at /dev/lp0 every printing test ran, and nothing reached it"
}
