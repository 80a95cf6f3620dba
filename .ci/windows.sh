#!/usr/bin/env bash
# CI for the Windows build: installs mingw-w64 and wine where they are missing, cross-builds
# the program and its tests (warnings are errors), runs every test under wine in a wine prefix
# of its own in a temporary folder, then once more in a fresh prefix where /dev/lp0 is a
# regular file and fonts-liberation is installed, and checks the Windows code with clang-tidy
# and cppcheck. The prefixes' wine servers are stopped, the folder removed and the fonts
# removed again (when they were installed here) on every way out.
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
fonts_installed_here=
finish() {
  # Only these prefixes' servers: other wine users of the machine are left alone.
  local prefix
  for prefix in "$work/prefix" "$work/prefix-fonts"; do
    if [[ -d $prefix ]]; then
      WINEPREFIX=$prefix TMPDIR=$prefix-tmp wineserver -k </dev/null >/dev/null 2>&1 || true
      WINEPREFIX=$prefix TMPDIR=$prefix-tmp wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
  done
  rm -rf "$work"
  # The machine as it was found: without the fonts, if they were installed here.
  if [[ -n $fonts_installed_here ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y fonts-liberation >/dev/null ||
      echo "CI: could not remove fonts-liberation again"
  fi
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

echo "== again, where /dev/lp0 is a regular file and fonts-liberation is installed"
# What the host has must not decide: wine's server would map LPT1 to a /dev/lp0, and wine draws
# the GDI job with Liberation Mono where it is installed. A fresh prefix, so that wine sees
# the fonts from its first start.
if ! dpkg-query -W -f='${Status}' fonts-liberation 2>/dev/null | grep -q 'install ok installed'; then
  fonts_installed_here=yes
  install_missing fonts-liberation
fi
cmake -B "$build" -DDICEWRIGHT_WINE_PREFIX="$work/prefix-fonts"
# shellcheck source=lp0_file.sh
source .ci/lp0_file.sh
run_with_file_at_lp0 '' ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
cmake -B "$build" -DDICEWRIGHT_WINE_PREFIX="$WINEPREFIX"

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
