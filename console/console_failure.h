#pragma once
// The failure that ends the run from inside a console operation. A ConsoleFailure unwinds
// every stage; the entry point reports it once and exits with its code.

#include <exception>

#include "console/exit_code.h"

class ConsoleFailure : public std::exception {
 public:
  // detail: the errno of a failed read or write, the signal number of an ending signal, else 0.
  ConsoleFailure(ExitCode exitCode, int detail) : exitCode_(exitCode), detail_(detail) {}

  ExitCode exitCode() const { return exitCode_; }
  int detail() const { return detail_; }
  const char* what() const noexcept override { return "console failure"; }

 private:
  ExitCode exitCode_;
  int detail_;
};
