#!/usr/bin/env bash
# Starts (start) or stops (stop) the wine server of the tests' prefix, $WINEPREFIX, which is
# made on the first start.
#
# The first wine process of a server starts wine's services, and they keep that process's
# standard output and error open. Were that a test, CTest would wait for the services to end;
# so the server is started and warmed here with nothing attached, and it stays up (for a
# minute after its last process, in case the stop never comes) while the tests run.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the wine prefix of the tests}"
export WINEDEBUG=-all

case ${1:-} in
  start)
    mkdir -p "$WINEPREFIX" "${TMPDIR:-/tmp}"
    wineserver -p60 </dev/null >/dev/null 2>&1 || true  # (fails when one runs already)
    wineboot -i </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    # No printer of an earlier, interrupted run stays behind.
    rm -f "$WINEPREFIX/dosdevices/lpt1"
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    # The server's socket folder, which wine does not remove (only where TMPDIR is the tests'
    # own: elsewhere it may be another wine user's).
    if [[ -n ${TMPDIR:-} && $TMPDIR == "$WINEPREFIX-tmp" ]]; then
      rm -rf "$TMPDIR"/wine-*
    fi
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
