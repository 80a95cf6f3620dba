// Dicewright: makes a random first-level character for the first edition of the Advanced
// Dungeons & Dragons game, on an 80-column text console, with an optional printout.

#include <cstdio>
#include <optional>

#include "console/random.h"
#include "driver/command_line.h"
#include "driver/run.h"

// The one place that picks the system the program runs on.
#if defined(_WIN32)
#include "console/windows/system.h"
#elif defined(__EMSCRIPTEN__)
#include "console/web/system.h"
#else
#include "console/posix/system.h"
#endif

int main(int argc, char** argv) {
  // Options are answered before the System takes the terminal and opens the printer.
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv, stdout, stderr)) {
    return *answered;
  }
  System system;  // gives the user's terminal back when it goes out of scope
  LinearCongruentialRandom random;
  SeedRandomFromClock(random, system.timeOfDay());
  return RunToExitStatus(system.console(), system.printer(), random, system);
}
