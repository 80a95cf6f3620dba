/*
 * Supplies two fixed notes for the browser build, one on printing and one on further reading.
 */
#include "console/system_notes.h"

const NoteLines& WherePrintedSheetsGo() {
  // Static storage keeps the returned reference valid after the call.
  static constexpr NoteLines kLines = {
      "  The sheet goes to this page's print view, and the browser's print dialog",
      "  opens on it: pick a printer there, or save the sheet as a PDF.",
  };
  return kLines;
}

const NoteLines& WhereToReadMore() {
  static constexpr NoteLines kLines = {
      "To read more about the program and how to use it, see the manual page of",
      "  its console version (man 6 dicewright); the keys are the same here.",
  };
  return kLines;
}
