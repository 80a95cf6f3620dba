/*
 * Supplies the Windows wording of two notes as constant tables with static storage, so the
 * returned references stay good after the call.
 */
#include "console/system_notes.h"

const NoteLines& WherePrintedSheetsGo() {
  static constexpr NoteLines kLines = {
      "  The sheet goes to the printer on LPT1 where the machine has one, else",
      "  to your default Windows printer through the print spooler.",
  };
  return kLines;
}

const NoteLines& WhereToReadMore() {
  static constexpr NoteLines kLines = {
      "To read more about the program and how to use it, see README.txt beside",
      "  dicewright.exe, or type dicewright --help.",
  };
  return kLines;
}
