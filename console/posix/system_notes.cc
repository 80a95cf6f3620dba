/*
 * Supplies the POSIX wording of the welcome page's two notes, each a constant table built at
 * compile time and returned by reference, valid for the whole run.
 */
#include "console/system_notes.h"

const NoteLines& WherePrintedSheetsGo() {
  static constexpr NoteLines kLines = {
      "  The sheet goes to the printer on /dev/lp0 where the machine has one, else",
      "  to the system's default printer through its print spooler.",
  };
  return kLines;
}

const NoteLines& WhereToReadMore() {
  static constexpr NoteLines kLines = {
      "To read more about the program and how to use it, see its manual page",
      "  (man 6 dicewright) or type dicewright --help.",
  };
  return kLines;
}
