# shellcheck shell=bash
# Sourced by the tests that run cpack on a build: cpack_scratch BUILD_DIR NAME makes $work, a
# temporary folder named after NAME, and, on the way out, puts back the build's
# install_manifest.txt as it was (cpack installs through the build's install script, which
# rewrites it) and removes the folder. fail MESSAGE... says what failed and counts it in
# $failures.
cpack_scratch() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-$2.XXXXXX")
  cpack_manifest=$1/install_manifest.txt
  if [[ -e $cpack_manifest ]]; then cp -p "$cpack_manifest" "$work/manifest"; fi
  trap cpack_scratch_restore EXIT
}
cpack_scratch_restore() {
  if [[ -e $work/manifest ]]; then
    cp -p "$work/manifest" "$cpack_manifest"
  else
    rm -f "$cpack_manifest"
  fi
  rm -rf "$work"
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
