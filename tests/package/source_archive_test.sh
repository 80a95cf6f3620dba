#!/usr/bin/env bash
# The source archive as a packager gets it: packed by the `dist` target's script into a
# temporary folder, it must be named dicewright-VERSION.tar.gz, hold the files git tracks in
# the last commit and nothing else, in one folder of the same name, and build from there into
# a game that answers --version and plays a scripted character.
# Usage: source_archive_test.sh CMAKE SOURCE_DIR VERSION
# Exits 77, which CTest counts as skipped, where git or tar is missing or the sources are not
# a git work tree (an unpacked archive, for one).
set -euo pipefail
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with status $?"' ERR
if (($# != 3)); then
  echo "usage: $0 CMAKE SOURCE_DIR VERSION" >&2
  exit 2
fi
cmake=$1
source=$2
version=$3
readonly one_fighter='xxBob\nm\n7\n3\ny\nn\nn\n'

for tool in git tar; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIPPED: the sources are not a git work tree"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-source.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

name=dicewright-$version
if ! "$cmake" -DSOURCE="$source" -DVERSION="$version" -DOUTPUT="$work/out" \
  -P "$source/cmake/source_archive.cmake" >"$work/pack.log" 2>&1; then
  cat "$work/pack.log"
  echo "FAIL: the source archive could not be packed"
  exit 1
fi
archive=$work/out/$name.tar.gz
if [[ ! -f $archive ]]; then
  ls "$work/out"
  echo "FAIL: no $name.tar.gz"
  exit 1
fi

# --- What it holds: the committed files, under $name/, and nothing else.
packed=$(tar -tzf "$archive" | grep -v '/$' | sort)
tracked=$(git -C "$source" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort)
if [[ $packed != "$tracked" ]]; then
  fail "the archive does not hold exactly the tracked files:"
  diff <(echo "$tracked") <(echo "$packed") | head -20 || true
fi

# --- Unpacked, it builds the game, which plays a character (the game alone: the tests are
# the suite's own).
tar -xzf "$archive" -C "$work"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! "$cmake" -S "$work/$name" -B "$work/build" "${generator[@]}" -DBUILD_TESTING=OFF \
  >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the unpacked sources do not configure"
  exit 1
fi
if ! "$cmake" --build "$work/build" --target dicewright --parallel 4 >"$work/build.log" 2>&1; then
  tail -40 "$work/build.log"
  echo "FAIL: the unpacked sources do not build the game"
  exit 1
fi
game=$work/build/driver/dicewright
answer=$("$game" --version 2>&1) || true
[[ $answer == "dicewright $version" ]] || fail "the game built from the archive says '$answer'"
status=0
# shellcheck disable=SC2059  # the script is the format: its \n are the Enter keys
printf "$one_fighter" | "$game" >"$work/screen" 2>"$work/errors" || status=$?
((status == 0)) || fail "the game built from the archive exited with $status: $(cat "$work/errors")"
for line in 'Name :           Bob, the Male Human Fighter' 'Another Character (Y/y/N/n)'; do
  grep -qF -- "$line" "$work/screen" || fail "the game built from the archive does not show '$line'"
done

((failures == 0)) || exit 1
echo "$name.tar.gz: $(wc -l <<<"$packed") tracked files, $(du -k "$archive" | cut -f1) KB;" \
  "built and played a character"
