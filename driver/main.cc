// Dicewright: makes a random first-level character for the first edition of the Advanced
// Dungeons & Dragons game, on an 80-column text console, with an optional printout.

#include <unistd.h>

#include <cstring>
#include <exception>

#include "console/console.h"
#include "console/exit_code.h"
#include "console/posix_terminal.h"
#include "console/printer.h"
#include "console/random.h"
#include "driver/run.h"

namespace {

// Written once the terminal is the user's again; a failure to write it changes nothing.
void Report(const char* line, bool startOnNewLine) {
  if (startOnNewLine) (void)!write(STDERR_FILENO, "\n", 1);
  (void)!write(STDERR_FILENO, line, std::strlen(line));
  (void)!write(STDERR_FILENO, "\n", 1);
}

}  // namespace

int main() {
  bool midLine = false;
  try {
    PosixTerminal terminal;  // restores the user's terminal when it goes out of scope
    Console console(terminal);
    PrinterChannel printer(kLpt1Device, kSpoolerCommand);
    LinearCongruentialRandom random;
    SeedRandomFromClock(random);
    try {
      RunDicewright(console, printer, random);
    } catch (...) {
      midLine = !console.screen().atLineStart() && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
      throw;
    }
    return kExitSuccess;
  } catch (const ConsoleFailure& failure) {
    char line[200];
    FormatConsoleFailure(failure, line, sizeof line);
    Report(line, midLine);
    return failure.exitCode();
  } catch (const std::exception&) {
    Report("dicewright: internal error", midLine);
    return kExitInternalError;
  }
}
