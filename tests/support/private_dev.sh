#!/usr/bin/env bash
# Runs a command in a private mount namespace whose /dev is a fresh one, so that the printer it
# sees at /dev/lp0 is the one the caller chose, whatever the machine has there:
#   private_dev.sh none COMMAND...   no /dev/lp0 at all
#   private_dev.sh FILE COMMAND...   FILE (a regular file or a device) bound at /dev/lp0
# The new /dev holds what programs and their tests use (null, zero, full, tty, random, urandom,
# ptmx, pts, shm, fd and the standard streams) and nothing else. Nothing changes outside the
# namespace, and nothing is left behind. Needs root (unshare -m; a user namespace's /dev
# cannot open devices) except where "none" is asked on a machine that has no /dev/lp0: the
# command then runs as it is. Exits with 77, before the command runs, when no namespace can
# be had.
set -euo pipefail
usage() {
  echo "usage: $0 none|FILE COMMAND..." >&2
  exit 2
}

if [[ ${1:-} != --inside ]]; then
  (($# >= 2)) || usage
  if [[ $1 == none && ! -e /dev/lp0 && ! -L /dev/lp0 ]]; then
    shift
    exec "$@"
  fi
  if [[ $1 != none && ! -e $1 ]]; then
    echo "private_dev.sh: $1 does not exist" >&2
    exit 2
  fi
  namespace=(unshare -m --propagation private)
  if [[ $(id -u) != 0 ]] || ! "${namespace[@]}" true 2>/dev/null; then
    echo "private_dev.sh: no private mount namespace can be had here (needs root and unshare)" >&2
    exit 77
  fi
  exec "${namespace[@]}" bash "$0" --inside "$@"
fi

# Inside the namespace: the new /dev is made in a folder of its own, then moved over /dev.
shift
printer=$1
shift
stage=$(mktemp -d "${TMPDIR:-/tmp}/dicewright-dev.XXXXXX")
trap 'umount -l "$stage" 2>/dev/null; rmdir "$stage"' EXIT
mount -t tmpfs -o mode=755,size=64k dicewright-dev "$stage"
for device in null zero full tty random urandom; do
  : >"$stage/$device"
  mount --bind "/dev/$device" "$stage/$device"
done
# Pseudo-terminals of the namespace's own: the machine's /dev/ptmx, bound elsewhere, finds no
# pts folder beside it.
mkdir "$stage/pts" "$stage/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 dicewright-pts "$stage/pts"
ln -s pts/ptmx "$stage/ptmx"
mount --bind /dev/shm "$stage/shm"
ln -s /proc/self/fd "$stage/fd"
ln -s fd/0 "$stage/stdin"
ln -s fd/1 "$stage/stdout"
ln -s fd/2 "$stage/stderr"
if [[ $printer != none ]]; then
  : >"$stage/lp0"
  mount --bind "$printer" "$stage/lp0"
fi
mount --move "$stage" /dev
rmdir "$stage"
trap - EXIT
exec "$@"
