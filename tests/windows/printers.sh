#!/usr/bin/env bash
# Sets up the printers of the wine prefix for one run of a printer test, runs it, and takes
# the set-up away again, on every way out.
# Usage: printers.sh lpt1|none|gdi PROGRAM [ARGUMENT...]
#   lpt1  LPT1 is a link (dosdevices/lpt1) to an empty file; DICEWRIGHT_LPT1_FILE names it
#         and DICEWRIGHT_FULL_DEVICE names a device that is always full.
#   none  no LPT1 and no default printer.
#   gdi   no LPT1; the default printer is a PostScript printer (wine's own driver) whose port
#         is a file. After the program, its job is read back with ghostscript and compared,
#         line by line, with the text the program left in DICEWRIGHT_EXPECTED_FILE.
set -euo pipefail
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR
: "${WINEPREFIX:?WINEPREFIX names the wine prefix of the tests}"
export WINEDEBUG=-all
mode=$1
shift
here=$(dirname "$0")

folder=$(mktemp -d)
link=$WINEPREFIX/dosdevices/lpt1
printer_key='HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Printers\TestPrinter'
driver_key='HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Environments\Windows x64\Drivers\Version-3\Generic'
user_key='HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion'
drivers=$WINEPREFIX/drive_c/windows/system32/spool/drivers/x64/3
ppd=ghostpdf.ppd
# Imports a .reg file. wine's loader now and then fails a process as it ends, after its work
# (ld.so's dl-fini assertion), so a failed import is tried again: it changes nothing twice.
import_registry() {
  local tries
  for tries in 1 2 3; do
    if wine regedit /S "$(winepath -w "$1")" </dev/null >"$folder/regedit.log" 2>&1; then
      return 0
    fi
  done
  cat "$folder/regedit.log"
  echo "FAILED: wine regedit could not import $(basename "$1") ($tries tries)"
  return 1
}
# No test printer, no default printer.
remove_test_printer() {
  printf 'REGEDIT4\n\n[-%s]\n[-%s]\n[%s\\Devices]\n"TestPrinter"=-\n[%s\\PrinterPorts]\n"TestPrinter"=-\n[%s\\Windows]\n"Device"=-\n' \
    "$printer_key" "$driver_key" "$user_key" "$user_key" "$user_key" >"$folder/remove.reg"
  import_registry "$folder/remove.reg"
  rm -f "$drivers/$ppd"
}
cleanup() {
  rm -f "$link"
  if [[ $mode == gdi ]]; then remove_test_printer || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT
rm -f "$link"

case $mode in
  lpt1)
    : >"$folder/lpt1.out"
    ln -s "$folder/lpt1.out" "$link"
    DICEWRIGHT_LPT1_FILE=$(winepath -w "$folder/lpt1.out")
    DICEWRIGHT_FULL_DEVICE=$(winepath -w /dev/full)
    export DICEWRIGHT_LPT1_FILE DICEWRIGHT_FULL_DEVICE
    bash "$here/wine_run.sh" "$@"
    ;;
  none)
    remove_test_printer  # in case an interrupted run left it
    bash "$here/wine_run.sh" "$@"
    ;;
  gdi)
    for tool in gs awk; do
      command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
    done
    source_ppd=$(find /usr/share/ghostscript -name "$ppd" -print -quit 2>/dev/null || true)
    [[ -n $source_ppd ]] || { echo "SKIPPED: ghostscript's $ppd is missing"; exit 77; }
    mkdir -p "$drivers"
    cp "$source_ppd" "$drivers/$ppd"
    job=$folder/job.ps
    : >"$job"
    cat >"$folder/add.reg" <<REG
REGEDIT4

[$driver_key]
"Driver"="wineps.drv"
"Configuration File"="wineps.drv"
"Data File"="$ppd"
"Version"=dword:00000003

[$printer_key]
"Name"="TestPrinter"
"Port"="${job//\\/\\\\}"
"Printer Driver"="Generic"
"Datatype"="RAW"
"Print Processor"="WinPrint"
"Attributes"=dword:00000040

[$user_key\\Devices]
"TestPrinter"="WINEPS.DRV,$job"

[$user_key\\PrinterPorts]
"TestPrinter"="winspool,$job,15,45"

[$user_key\\Windows]
"Device"="TestPrinter,winspool,$job"
REG
    import_registry "$folder/add.reg"
    DICEWRIGHT_EXPECTED_FILE=$(winepath -w "$folder/expected.txt")
    export DICEWRIGHT_EXPECTED_FILE
    bash "$here/wine_run.sh" "$@"
    [[ -s $job ]] || { echo "FAILED: the printer got no job"; exit 1; }
    grep -aq '^%%Title: Dicewright' "$job" || { echo "FAILED: the job is not titled Dicewright"; exit 1; }
    gs -q -dNOPAUSE -dBATCH -sDEVICE=txtwrite -dTextFormat=1 -sOutputFile="$folder/job.txt" \
      "$job" </dev/null
    tr -d '\r' <"$folder/expected.txt" >"$folder/expected.lines"
    LC_ALL=C awk -v pages_file="$folder/pages" -f "$here/read_back.awk" "$folder/job.txt" \
      >"$folder/printed.lines"
    # The sheet is longer than a page: it must fill pages and go on on the next.
    mapfile -t page_lines <"$folder/pages"
    if ((${#page_lines[@]} < 2)); then
      echo "FAILED: a sheet of $(wc -l <"$folder/expected.lines") lines printed on one page"
      exit 1
    fi
    for ((p = 1; p < ${#page_lines[@]} - 1; p++)); do
      if ((page_lines[p] != page_lines[0])); then
        echo "FAILED: full pages of different lengths: ${page_lines[*]}"
        exit 1
      fi
    done
    if ! diff -u "$folder/expected.lines" "$folder/printed.lines"; then
      echo "FAILED: the printed lines differ from the sheet's (- sheet, + printed)"
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 lpt1|none|gdi PROGRAM [ARGUMENT...]" >&2
    exit 2
    ;;
esac
