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
};

struct ChildOutcome {
  int status = -1;  // exit status, 128 + n when killed by signal n, -1 when it had to be killed
  std::string output;
  std::string errors;
};

// Runs argv (argv[0] looked up on PATH), writes input to it and closes its input; kills it
// after ten seconds.
ChildOutcome RunChild(const std::vector<const char*>& argv, std::string_view input,
                      ChildOutput output = ChildOutput::kCaptured);
