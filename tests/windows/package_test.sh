#!/usr/bin/env bash
# The Windows ZIP as a user gets it: built by cpack from this build into a temporary folder,
# unpacked, and checked there. It must hold the program, a README for Windows users, the licence
# (where the project has one) and the notices of the run-time libraries linked into the
# program, in one folder of the package's name, every text file with Windows line ends; the
# program must import only DLLs that come with Windows, and, run under wine, play a scripted
# character.
# Usage: package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
if (($# != 3)); then
  echo "usage: $0 CPACK BUILD_DIR VERSION" >&2
  exit 2
fi
cpack=$1
build=$2
version=$3
: "${WINEPREFIX:?WINEPREFIX names the wine prefix of the tests}"
export WINEDEBUG=-all

# shellcheck source-path=SCRIPTDIR source=../support/cpack_scratch.sh
source "$(dirname "$0")/../support/cpack_scratch.sh"
cpack_scratch "$build" zip

name=dicewright-$version-windows-x86_64
if ! "$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the ZIP"
  exit 1
fi
if [[ ! -f $work/out/$name.zip ]]; then
  ls "$work/out"
  echo "FAIL: no $name.zip"
  exit 1
fi

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work/out/$name.zip")
expected=("$name/NOTICES.txt" "$name/README.txt" "$name/dicewright.exe")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[[ -e $source_dir/LICENSE ]] && expected+=("$name/LICENSE.txt")
contents=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | sort)
[[ $contents == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
  fail "the ZIP holds $(tr '\n' ' ' <<<"$contents"), not ${expected[*]}"

# Every text file has CR LF line ends, and is its source's text.
for text in "$work/unpacked/$name"/*.txt; do
  lines=$(tr -cd '\n' <"$text" | wc -c)
  crlf=$(grep -c $'\r$' "$text" || true)
  ((lines > 0 && crlf == lines)) || fail "$(basename "$text"): $crlf of $lines lines end in CR LF"
done
unix_text() { tr -d '\r' <"$work/unpacked/$name/$1"; }
# The README is the Windows user's: this version, how to start the program, what it asks,
# printing, exit codes and where to report a problem, and nothing of building it on Linux.
readme=$(unix_text README.txt)
[[ $readme == "$(sed "s/@PROJECT_VERSION@/$version/" "$source_dir/driver/windows_readme.txt")" ]] ||
  fail "README.txt is not driver/windows_readme.txt for version $version"
for part in "Version $version." 'Double-click dicewright.exe' 'Is this OK (Y/y/N/n)' 'LPT1' \
  'default printer' '%ERRORLEVEL%' ' 130   Ctrl-C' 'Reporting a problem'; do
  grep -qF -- "$part" <<<"$readme" || fail "README.txt does not say '$part'"
done
for linux in apt-get cmake sudo /dev/lp0 '```'; do
  if grep -qiF -- "$linux" <<<"$readme"; then fail "README.txt speaks of '$linux'"; fi
done
if [[ -e $source_dir/LICENSE ]]; then
  cmp -s <(unix_text LICENSE.txt) "$source_dir/LICENSE" || fail "LICENSE.txt is not the licence"
fi
# The notices name each library linked statically into the program, with the licence that
# asks for its notice, or allows the linking.
notices=$(unix_text NOTICES.txt)
for part in 'winpthreads' 'Copyright (c) 2011-2016 the mingw-w64 project.' 'Lockless Inc.' \
  'GCC RUNTIME LIBRARY EXCEPTION' 'libstdc++' 'Zope Public License (ZPL) Version 2.1' \
  'Lucent Technologies'; do
  grep -qF -- "$part" <<<"$notices" || fail "NOTICES.txt does not give '$part'"
done

exe=$work/unpacked/$name/dicewright.exe
# Only what every Windows has: no libstdc++ or libgcc DLL beside the program.
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print toupper($3) }' | sort)
  while read -r dll; do
    case $dll in
      KERNEL32.DLL | MSVCRT.DLL | GDI32.DLL | WINSPOOL.DRV) ;;
      *) fail "the program needs $dll" ;;
    esac
  done <<<"$dlls"
fi

# A scripted run: two pages, a Human Fighter named Bob, accepted, not printed, no other.
set +e
printf 'xxBob\nm\n7\n3\ny\nn\nn\n' | timeout 30 wine "$exe" >"$work/screen" 2>"$work/errors"
status=$?
set -e
((status != 124)) || fail "the unpacked program did not end within 30 seconds"
((status == 0)) || fail "the unpacked program ended with $status: $(cat "$work/errors")"
grep -qF 'Name :           Bob, the Male Human Fighter' "$work/screen" || fail "no sheet for Bob"
if grep -q $'\x1b' "$work/screen"; then fail "escape sequences into a pipe"; fi
if grep -q $'\r\r' "$work/screen"; then fail "a carriage return doubled"; fi

((failures == 0)) || exit 1
echo "passed: $name.zip holds ${expected[*]}, and its program plays a character"
