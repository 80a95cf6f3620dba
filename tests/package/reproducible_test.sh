#!/usr/bin/env bash
# One commit packs to the same bytes every time, with no setting: two cpack runs of this build a
# second apart make byte-identical Debian packages, and two source archives packed a second
# apart are byte-identical too. Without SOURCE_DATE_EPOCH, the date in the package (of each
# file, and of each member of the .deb) is that of the last commit. The source archive is the
# dist target's alone: CPack's own source package is refused.
# Usage: reproducible_test.sh CPACK CMAKE BUILD_DIR SOURCE_DIR VERSION
# Exits 77, which CTest counts as skipped, where dpkg-deb or git is missing or the sources are not
# a git work tree.
set -euo pipefail
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with status $?"' ERR
if (($# != 5)); then
  echo "usage: $0 CPACK CMAKE BUILD_DIR SOURCE_DIR VERSION" >&2
  exit 2
fi
cpack=$1
cmake=$2
build=$3
source=$4
version=$5
for tool in dpkg dpkg-deb git tar ar; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIPPED: the sources are not a git work tree"
  exit 77
fi

# shellcheck source-path=SCRIPTDIR source=../support/cpack_scratch.sh
source "$(dirname "$0")/../support/cpack_scratch.sh"
cpack_scratch "$build" reproducible
export TMPDIR=$work
unset SOURCE_DATE_EPOCH

arch=$(dpkg --print-architecture)
deb=dicewright_${version}_${arch}.deb
archive=dicewright-$version.tar.gz
for run in 1 2; do
  ((run == 1)) || sleep 1.1
  if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb$run" \
    >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
  fi
  if ! "$cmake" -DSOURCE="$source" -DVERSION="$version" -DOUTPUT="$work/source$run" \
    -P "$source/cmake/source_archive.cmake" >"$work/pack.log" 2>&1; then
    cat "$work/pack.log"
    echo "FAIL: the source archive could not be packed"
    exit 1
  fi
done
cmp "$work/deb1/$deb" "$work/deb2/$deb" || fail "two packages of one commit differ"
cmp "$work/source1/$archive" "$work/source2/$archive" ||
  fail "two source archives of one commit differ"

# --- The package's dates are the last commit's.
commit_time=$(git -C "$source" log -1 --format=%ct)
dates=$(dpkg-deb --fsys-tarfile "$work/deb1/$deb" | TZ=UTC tar -tv --full-time |
  awk '{ print $4 " " $5 }' | sort -u)
want=$(TZ=UTC date -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')
[[ $dates == "$want" ]] ||
  fail "the package's files are dated ${dates//$'\n'/, }, not at the last commit ($want)"
member_dates=$(TZ=UTC LC_ALL=C ar tv "$work/deb1/$deb" | awk '{ print $4, $5, $6, $7 }' | sort -u)
want_member=$(TZ=UTC LC_ALL=C date -d "@$commit_time" '+%b %e %H:%M %Y' | tr -s ' ')
[[ $member_dates == "$want_member" ]] ||
  fail "the package's members are dated ${member_dates//$'\n'/, }, not at the last commit" \
    "($want_member)"

# --- The source archive is the dist target's alone: CPack's own is refused, and says so.
if said=$("$cpack" --config "$build/CPackSourceConfig.cmake" -B "$work/cpack-source" 2>&1); then
  fail "cpack packed a source archive of its own: $(ls "$work/cpack-source")"
elif ! grep -qF -- '--target dist' <<<"$said"; then
  fail "cpack's refusal of a source package does not name the dist target: $said"
fi

((failures == 0)) || exit 1
echo "$deb and $archive: packed twice a second apart, byte-identical; dated $want"
