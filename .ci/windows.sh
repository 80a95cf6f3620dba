#!/usr/bin/env bash
# CI for the Windows build: installs mingw-w64 and wine where they are missing, cross-builds
# the program and its tests (warnings are errors), runs every test under wine in a wine prefix
# of its own in a temporary folder, and checks the Windows code with clang-tidy and cppcheck.
# The prefix's wine server is stopped and the folder removed on every way out.
# Runs as root on a possibly new machine, with no standard input; called by .ci/run.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-mingw-w64-x86-64-posix wine64 wine ghostscript tmux util-linux cmake ninja-build
  googletest clang-tidy cppcheck)
# shellcheck source=install_missing.sh
source .ci/install_missing.sh
install_missing "${packages[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-windows-ci.XXXXXX")
export WINEPREFIX=$work/prefix
# Wine keeps its server's socket folder under TMPDIR and never removes it: here it goes in the
# work folder, as the tests' environment has it too.
export TMPDIR=$WINEPREFIX-tmp
mkdir -p "$TMPDIR"
export WINEDEBUG=-all
finish() {
  # Only this prefix's server: other wine users of the machine are left alone.
  if [[ -d $WINEPREFIX ]]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT

export CI="${CI:-true}"
jobs=$(nproc)
# (a folder of its own: a developer's build-windows keeps its own wine prefix)
build="build-windows-ci"

echo "== the Windows build (mingw-w64), tested under wine"
# The windows preset, in that folder and with that prefix.
cmake --preset windows -B "$build" -DDICEWRIGHT_WINE_PREFIX="$WINEPREFIX"
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

echo "== static checks of the Windows code"
windows=$(git ls-files 'console/windows/*.cc')
# clang is told where mingw-w64's C++ library lives; the compile commands name the rest.
cxx_include=$(x86_64-w64-mingw32-g++-posix -print-file-name=include)/c++
# shellcheck disable=SC2086
clang-tidy -p "$build" --quiet --extra-arg=--target=x86_64-w64-mingw32 \
  --extra-arg=-isystem"$cxx_include" --extra-arg=-isystem"$cxx_include/x86_64-w64-mingw32" \
  $windows
# shellcheck disable=SC2086
cppcheck --enable=warning,performance,portability --std=c++20 --inline-suppr --quiet \
  --error-exitcode=1 -D_WIN32 -I . $windows
echo "CI: the Windows build passed"
