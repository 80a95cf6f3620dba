#pragma once
// What the program needs of Windows, in one place: the console, the printer behind "LPT1",
// the time of day and the way out. The same shape as console/posix/system.h.

#include <string_view>

#include "console/random.h"
#include "console/way_out.h"
#include "console/windows/printer.h"
#include "console/windows/terminal.h"

class System final : public WayOut {
 public:
  System() = default;  // takes the console and opens the printer, in that order
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  ConsoleDevice& console() { return console_; }
  Printer& printer() { return printer_; }
  TimeOfDay timeOfDay() const;

  // One line on standard error, on a line of its own when the screen was left mid-line.
  void report(std::string_view line, bool screenMidLine) override;
  // (The exit status after a console failure is the failure's own: 130 for Ctrl-C, 131 for
  // Ctrl-Break, as on POSIX.)

 private:
  WindowsTerminal console_;
  WindowsPrinter printer_;
};
