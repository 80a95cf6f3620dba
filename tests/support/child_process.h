#pragma once
// Runs a program as a child with bytes on its standard input, as a pipe would feed it, and
// collects what it writes. Used to test the built program end to end without a terminal.

#include <string>
#include <string_view>
#include <vector>

enum class ChildOutput {
  kCaptured,    // standard output is collected
  kClosed,      // standard output is not open at all
  kBrokenPipe,  // standard output is a pipe whose reader has gone
  // standard output is collected through a pipe left non-blocking, as small as the system
  // allows, that is read only after a pause: the program meets it full
  kNonBlockingAndFull,
};

struct ChildOutcome {
  int status = -1;  // exit status, 128 + n when killed by signal n, -1 when it had to be killed
  std::string output;
  std::string errors;
};

// Runs argv (argv[0] looked up on PATH), writes input to it and closes its input. A child that
// has not ended, and closed its output, within ten seconds fails the test and is killed.
ChildOutcome RunChild(const std::vector<const char*>& argv, std::string_view input,
                      ChildOutput output = ChildOutput::kCaptured);

// Runs argv as RunChild does, in a private mount namespace whose /dev/lp0 is the file lp0, or
// where there is no /dev/lp0 at all (nullptr), whatever the machine has there (see
// tests/support/private_dev.sh). Ask PrivateDevicesAvailable first: without a namespace to be
// had, the status is 77 and argv never runs.
ChildOutcome RunWithPrinterAt(const char* lp0, std::vector<const char*> argv,
                              std::string_view input);
// Whether RunWithPrinterAt can give lp0 (nullptr: no /dev/lp0) on this machine.
bool PrivateDevicesAvailable(const char* lp0);
