#pragma once
// What the program needs of a POSIX system, in one place: the terminal, the printer behind
// "LPT1", the time of day and the way out. The entry point makes one System for the run;
// console/windows/ and console/web/ provide a System of the same shape.

#include <string_view>

#include "console/posix/printer.h"
#include "console/posix/terminal.h"
#include "console/random.h"
#include "console/way_out.h"

class System final : public WayOut {
 public:
  // Takes the terminal and opens the printer, in that order. Made by main for the whole run:
  // the process ends with it, so that its signal handlers are left to the end (EndingSignals).
  System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  ConsoleDevice& console() { return terminal_; }
  Printer& printer() { return printer_; }
  TimeOfDay timeOfDay() const;

  // One line on standard error, on a line of its own when the screen was left mid-line.
  void report(std::string_view line, bool screenMidLine) override;
  // The exit status after a console failure. After an ending signal it does not return: the
  // process ends by that signal, as if it had never been caught.
  int exitStatus(const ConsoleFailure& failure) override;

 private:
  PosixTerminal terminal_;
  PosixPrinter printer_;
};
