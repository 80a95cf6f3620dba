#!/usr/bin/env bash
# Runs a Windows program under wine in a pseudo-terminal of its own (util-linux `script`), so
# that it has a real console, and passes on its exit status. Its output comes back with the
# cursor moves of wine's console redraw taken out.
# Usage: in_console.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if ! command -v script >/dev/null; then
  echo "SKIPPED: script (util-linux) is not installed"
  exit 77
fi
# The terminal's keyboard is a FIFO held open here, so that it never ends: an end of input
# would reach the program as a key.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkfifo "$folder/keys"
exec 3<>"$folder/keys"
command=$(printf '%q ' env GTEST_COLOR=no wine "$@")
script -qec "$command" /dev/null <&3 | sed 's/\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g'
