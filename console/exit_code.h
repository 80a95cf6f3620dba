#pragma once
// The exit statuses of the run, and the failure that ends it from inside a console operation.
// A ConsoleFailure unwinds every stage; the entry point reports it once and exits with its code.

#include <exception>
#include <string_view>

enum ExitCode : int {
  kExitSuccess = 0,
  kExitInternalError = 1,  // an unexpected exception; never seen in ordinary use
  kExitInputEnded = 2,     // the keyboard input ended (EOF, or Ctrl-D at a terminal)
  kExitInputFailed = 3,    // reading the keyboard failed
  kExitOutputFailed = 4,   // writing the screen failed (closed output, broken pipe, ...)
  kExitUsage = 64,         // a command line the program does not take (BSD's EX_USAGE)
  kExitSignalBase = 128,   // stopped by signal n: 128 + n (130 for SIGINT, 143 for SIGTERM)
};

class ConsoleFailure : public std::exception {
 public:
  // detail: the errno of a failed read or write, the signal number of an interruption, else 0.
  ConsoleFailure(int exitCode, int detail) : exitCode_(exitCode), detail_(detail) {}

  int exitCode() const { return exitCode_; }
  int detail() const { return detail_; }
  const char* what() const noexcept override { return "console failure"; }

 private:
  int exitCode_;
  int detail_;
};

// The way out of a run that a console failure or an internal error ended: the one line that
// tells the user, and the exit status. Each system's System is one. This plain one says
// nothing and gives the failure's own code, which is all the tests and the fuzzers need.
class WayOut {
 public:
  virtual ~WayOut() = default;
  // One line for the user; screenMidLine: the screen was left in the middle of a line.
  virtual void report(std::string_view /*line*/, bool /*screenMidLine*/) {}
  // The exit status after a console failure.
  virtual int exitStatus(const ConsoleFailure& failure) { return failure.exitCode(); }
};

// What stopped the run, in words, for stop number n; each system names its own stops.
const char* SignalName(int number);

// Writes the one-line report of a failure ("dicewright: ...") into buffer, always terminated.
void FormatConsoleFailure(const ConsoleFailure& failure, char* buffer, int size);
