#pragma once
// What the program needs of the browser, in one place: the page's terminal, its print dialog
// as the printer behind "LPT1", the local time of day and the way out. The page runs the
// program once per run; the last screen stays when the run ends.

#include <string_view>

#include "console/random.h"
#include "console/way_out.h"
#include "console/web/printer.h"
#include "console/web/terminal.h"

class System final : public WayOut {
 public:
  System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  ConsoleDevice& console() { return terminal_; }
  Printer& printer() { return printer_; }
  TimeOfDay timeOfDay() const;

  // One line on the terminal, below the last screen, on a line of its own.
  void report(std::string_view line, bool screenMidLine) override;

 private:
  WebTerminal terminal_;
  PrintDialogPrinter printer_;
};
