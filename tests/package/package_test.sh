#!/usr/bin/env bash
# The Debian package as a user gets it: built by cpack from this build into a temporary folder,
# unpacked with dpkg-deb into a temporary root, and checked there. Its contents must be the
# game, its manual page, its menu entry and icon, its AppStream metainfo, its copyright and its
# changelog and nothing else, its control fields those of the project, the copyright the
# project's licence and the changelog the project's versions and their headings, the installed
# game must play a character, answer --version and carry Debian's hardening (hardening-check,
# where devscripts is installed), the menu entry must pass desktop-file-validate and the
# metainfo appstreamcli validate (where installed), the page must be the one the build makes
# (manual_page_test.sh checks that one), and lintian (where it is installed), pedantic and with
# its informational tags, must find no error, no warning, no hardening tag and no menu entry
# without an icon.
#
# Usage: package_test.sh CPACK BUILD_DIR VERSION MANUAL_PAGE SOURCE_DIR HARDENING
#   MANUAL_PAGE is the page as the build installs it (compressed or not). HARDENING says how
#   the build hardens the program: all, nofortify (no fortified calls: Debug, or clang) or
#   none (the sanitizer builds), and so what the hardening checks expect.
# Exits 77, which CTest counts as skipped, where dpkg-deb is missing.
set -euo pipefail
# A command that fails where no check expects it says so, instead of ending the test silently.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with status $?"' ERR

if (($# != 6)); then
  echo "usage: $0 CPACK BUILD_DIR VERSION MANUAL_PAGE SOURCE_DIR HARDENING" >&2
  exit 2
fi
cpack=$1
build=$2
version=$3
page=$4
source=$5
hardening=$6
case $hardening in
  all) unhardened='hardening-' hardening_options=(--nocfprotection) ;;
  # (what the build leaves out is not a fault of the package)
  nofortify)
    unhardened='hardening-(no-relro|no-bindnow|no-pie|no-stackprotector)'
    hardening_options=(--nocfprotection --nofortify)
    ;;
  none) unhardened='' ;;
  *)
    echo "$0: HARDENING is all, nofortify or none, not '$hardening'" >&2
    exit 2
    ;;
esac

readonly maintainer='Dicewright developers <dicewright@example.invalid>'
readonly one_fighter='xxBob\nm\n7\n3\ny\nn\nn\n'

for tool in dpkg dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (dpkg and dpkg-deb come with dpkg)"
    exit 77
  fi
done

# shellcheck source-path=SCRIPTDIR source=../support/cpack_scratch.sh
source "$(dirname "$0")/../support/cpack_scratch.sh"
cpack_scratch "$build" package
# The tools' own temporary files (lintian leaves some of its own behind) go in the work folder.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

# --- The package is built, with the Debian name of its file.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/dicewright_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
  cat "$work/cpack.log"
  ls "$work/out"
  echo "FAIL: no package dicewright_${version}_${arch}.deb"
  exit 1
fi

# --- Its contents: the game, its page, its menu entry, icon and metainfo and its two documents,
# in Debian's places, owned by root, with the modes of a program and a document; directories
# readable by all.
page_name=$(basename "$page")
readonly metainfo_name=invalid.example.dicewright.metainfo.xml
expected=$(
  cat <<LIST
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/games/
-rwxr-xr-x root/root ./usr/games/dicewright
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/applications/
-rw-r--r-- root/root ./usr/share/applications/dicewright.desktop
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/dicewright/
-rw-r--r-- root/root ./usr/share/doc/dicewright/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/dicewright/copyright
drwxr-xr-x root/root ./usr/share/icons/
drwxr-xr-x root/root ./usr/share/icons/hicolor/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/dicewright.svg
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man6/
-rw-r--r-- root/root ./usr/share/man/man6/$page_name
drwxr-xr-x root/root ./usr/share/metainfo/
-rw-r--r-- root/root ./usr/share/metainfo/$metainfo_name
LIST
)
# The root directory "./" is listed by some builders of packages and not by others.
contents=$(dpkg-deb -c "$deb" | awk '$6 != "./" { print $1, $2, $6 }' | sort)
if [[ $contents != "$(sort <<<"$expected")" ]]; then
  fail "the package's contents are not the game, its page and its documents:"
  diff <(sort <<<"$expected") <(echo "$contents") || true
fi

# --- Its control fields.
check_field() {
  local name=$1 want=$2 got
  got=$(dpkg-deb -f "$deb" "$name")
  [[ $got == "$want" ]] || fail "control field $name is '$got', not '$want'"
}
check_field Package dicewright
check_field Version "$version"
check_field Architecture "$arch"
check_field Maintainer "$maintainer"
check_field Section games
check_field Suggests cups-client
depends=$(dpkg-deb -f "$deb" Depends)
depended_on=$(tr ',|' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6; do
  grep -qxF -- "$library" <<<"$depended_on" || fail "Depends lacks $library: '$depends'"
done
# (No pipe into head: with pipefail, head leaving early ends dpkg-deb, which writes line by
# line, by SIGPIPE when the machine is busy, and errexit would end the test without a word.)
description=$(dpkg-deb -f "$deb" Description)
[[ -n ${description%%$'\n'*} ]] || fail "the package has no description"

# --- Unpacked, the game plays one character from piped input, and the page is the build's.
dpkg-deb -x "$deb" "$work/root"
game=$work/root/usr/games/dicewright
installed_page=$work/root/usr/share/man/man6/$page_name
status=0
# shellcheck disable=SC2059  # the script is the format: its \n are the Enter keys
printf "$one_fighter" | timeout 10 "$game" >"$work/screen" 2>"$work/errors" || status=$?
if ((status == 124)); then
  fail "the installed game did not end within 10 seconds"
elif ((status != 0)); then
  fail "the installed game exited with $status:"
  cat "$work/errors"
fi
for line in 'Name :           Bob, the Male Human Fighter' 'Hit Points :' \
  'Another Character (Y/y/N/n)'; do
  grep -qF -- "$line" "$work/screen" || fail "the installed game's screen lacks '$line'"
done
[[ ! -s $work/errors ]] || fail "the installed game wrote to standard error: $(cat "$work/errors")"
if [[ -f $installed_page ]] && ! cmp -s "$installed_page" "$page"; then
  fail "the packaged page is not the one the build installs ($page)"
fi

# --- The installed game is hardened as Debian builds packages (all but the control-flow check,
# which Debian 12's own start-up files cannot pass).
if [[ $hardening == none ]]; then
  echo "the build is not hardened (DICEWRIGHT_HARDEN is off): its hardening is not checked"
elif command -v hardening-check >/dev/null; then
  if ! said=$(hardening-check "${hardening_options[@]}" "$game" 2>&1); then
    fail "hardening-check finds the installed game unprotected:"
    echo "$said"
  fi
else
  echo "hardening-check (devscripts) is not installed: the game's hardening is not checked"
fi

# --- The menu entry starts the game in a terminal, among the role-playing games.
desktop=$work/root/usr/share/applications/dicewright.desktop
if [[ -f $desktop ]]; then
  for line in 'Exec=dicewright' 'Icon=dicewright' 'Terminal=true' 'Categories=Game;RolePlaying;'; do
    grep -qxF -- "$line" "$desktop" || fail "the menu entry lacks '$line'"
  done
  if command -v desktop-file-validate >/dev/null; then
    said=$(desktop-file-validate "$desktop" 2>&1) || true
    [[ -z $said ]] || fail "desktop-file-validate finds fault with the menu entry: $said"
  else
    echo "desktop-file-validate (desktop-file-utils) is not installed: the menu entry is not validated"
  fi
fi
icon=$work/root/usr/share/icons/hicolor/scalable/apps/dicewright.svg
if [[ -f $icon ]] && ! grep -q '<svg ' "$icon"; then
  fail "the icon is not an SVG image"
fi

# --- The metainfo names the menu entry, the version of this release, and passes AppStream's
# own validation, pedantic (informational notes shown, not failed).
metainfo=$work/root/usr/share/metainfo/$metainfo_name
if [[ -f $metainfo ]]; then
  for line in '<launchable type="desktop-id">dicewright.desktop</launchable>' \
    "<release version=\"$version\" date=\"$(sed -n "s/^## $version (\(.*\))$/\1/p" \
      "$source/CHANGELOG.md")\"/>" '<id>invalid.example.dicewright</id>'; do
    grep -qF -- "$line" "$metainfo" || fail "the metainfo lacks '$line'"
  done
  if command -v appstreamcli >/dev/null; then
    if ! said=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
      fail "appstreamcli validate finds fault with the metainfo: $said"
    elif grep -qE '^[EW]: ' <<<"$said"; then
      fail "appstreamcli validate warns about the metainfo: $said"
    fi
  elif command -v appstream-util >/dev/null; then
    said=$(appstream-util validate-relax --nonet "$metainfo" 2>&1) ||
      fail "appstream-util validate-relax finds fault with the metainfo: $said"
  else
    echo "appstreamcli (appstream) is not installed: the metainfo is not validated"
  fi
fi

# --- The copyright file, in Debian's machine-readable format, grants the licence of LICENSE,
# word for word.
copyright=$work/root/usr/share/doc/dicewright/copyright
if [[ -f $copyright ]]; then
  format=$(head -n 1 "$copyright")
  [[ $format == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
    fail "the copyright file is not in the machine-readable format: $format"
  grep -qx 'Copyright: 2026 the Dicewright developers' "$copyright" ||
    fail "the copyright file does not name the copyright holder"
  [[ $(grep -c '^License: Expat$' "$copyright") == 2 ]] ||
    fail "the copyright file does not grant the Expat licence and give its text"
  # The licence's paragraph, its lines unindented and " ." as the empty line, is LICENSE
  # from its grant on.
  granted=$(sed -n '/^License: Expat$/,$p' "$copyright" | sed '1,/^License: Expat$/d' |
    sed -e 's/^ \.$//' -e 's/^ //')
  [[ $granted == "$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE")" ]] ||
    fail "the copyright file's licence text is not that of LICENSE"
fi

# --- The changelog, in Debian's format, begins with this version and has every version of
# CHANGELOG.md.
changelog=$work/root/usr/share/doc/dicewright/changelog.gz
if [[ -f $changelog ]]; then
  gzip -dc "$changelog" >"$work/changelog"
  first=$(head -n 1 "$work/changelog")
  [[ $first == "dicewright ($version) unstable; urgency=medium" ]] ||
    fail "the changelog's first entry is not version $version: $first"
  listed=$(sed -n 's/^dicewright (\([^)]*\)).*/\1/p' "$work/changelog")
  written=$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$source/CHANGELOG.md")
  [[ $listed == "$written" ]] ||
    fail "the changelog's versions (${listed//$'\n'/ }) are not" \
      "CHANGELOG.md's (${written//$'\n'/ })"
  # Its groups are CHANGELOG.md's headings of this version, in order.
  groups=$(sed -n '2,/^dicewright (/s/^  \[ \(.*\) \]$/\1/p' "$work/changelog")
  headings=$(sed -n "/^## $version /,/^## /s/^### //p" "$source/CHANGELOG.md")
  [[ -n $headings && $groups == "$headings" ]] ||
    fail "the changelog's groups of $version (${groups//$'\n'/, }) are not CHANGELOG.md's" \
      "headings (${headings//$'\n'/, })"
  if command -v dpkg-parsechangelog >/dev/null; then
    parsed=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) || true
    [[ $parsed == "$version" ]] || fail "dpkg-parsechangelog reads the changelog as: $parsed"
  fi
fi

# --- The installed game tells its version, the project's.
answer=$("$game" --version 2>&1) || true
[[ $answer == "dicewright $version" ]] || fail "dicewright --version says '$answer'"

# --- lintian, Debian's package checker, pedantic and with its informational tags, finds no
# error, no warning and no hardening tag (it may say, as root, that it would rather not run as
# root: that is not about the package). Informational and pedantic tags are shown, not failed.
if command -v lintian >/dev/null; then
  if ! lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian" 2>&1; then
    fail "lintian finds errors or warnings:"
    grep -v '^running with root privileges' "$work/lintian" || true
  elif [[ -n $unhardened ]] && tags=$(grep -E "^[A-Z]: [^ ]+: $unhardened" "$work/lintian"); then
    fail "lintian finds the package's program not hardened: $tags"
  elif tags=$(grep -E '^[A-Z]: [^ ]+: desktop-entry-lacks-icon-entry' "$work/lintian"); then
    fail "lintian finds the menu entry without an icon: $tags"
  elif grep -qE '^[IP]: ' "$work/lintian"; then
    echo "lintian's informational and pedantic notes:"
    grep -E '^[IP]: ' "$work/lintian"
  fi
else
  echo "lintian is not installed: the package is not checked with it"
fi

if ((failures > 0)); then
  echo "$failures check(s) of the package failed"
  exit 1
fi
echo "package dicewright_${version}_${arch}.deb: contents, control fields, documents, game," \
  "hardening, menu entry, icon, metainfo, page and lintian checked"
