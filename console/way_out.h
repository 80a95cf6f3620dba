#pragma once
// The way out of a run that a console failure or an internal error ended: the one line that
// tells the user, and the exit status. Each system's System is one. This plain one says
// nothing and gives the failure's own code, which is all the tests and the fuzzers need.

#include <string_view>

#include "console/console_failure.h"

class WayOut {
 public:
  virtual ~WayOut() = default;
  // One line for the user; screenMidLine: the screen was left in the middle of a line.
  virtual void report(std::string_view /*line*/, bool /*screenMidLine*/) {}
  // The exit status after a console failure.
  virtual int exitStatus(const ConsoleFailure& failure) { return failure.exitCode(); }
};
