#pragma once
// The exit statuses of the run.

enum ExitCode : int {
  kExitSuccess = 0,
  kExitInternalError = 1,  // an unexpected exception; never seen in ordinary use
  kExitInputEnded = 2,     // the keyboard input ended (EOF, or Ctrl-D at a terminal)
  kExitInputFailed = 3,    // reading the keyboard failed
  kExitOutputFailed = 4,   // writing the screen failed (closed output, broken pipe, ...)
  kExitUsage = 64,         // a command line the program does not take (BSD's EX_USAGE)
  kExitSignalBase = 128,   // ended by signal n: 128 + n (130 for SIGINT, 143 for SIGTERM)
};

// The status of a run ended by signal n.
constexpr ExitCode ExitBySignal(int signal) {
  return static_cast<ExitCode>(kExitSignalBase + signal);
}
