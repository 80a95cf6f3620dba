/*
 * Turns a failure's exit code and detail into one line of text: the code picks the wording, the
 * detail supplies the system's reason or the signal number.
 */
#include "console/failure_report.h"

#include <cstdio>
#include <cstring>

// size must be at least 1, since the casts below would turn a negative one into a huge bound; a
// longer line is cut to size - 1 bytes.
void FormatConsoleFailure(const ConsoleFailure& failure, char* buffer, int size) {
  const int code = failure.exitCode();
  // Only the read and write cases print this; for a signal, detail is the signal's number instead.
  const char* reason = failure.detail() != 0 ? std::strerror(failure.detail()) : nullptr;
  switch (code) {
    case kExitInputEnded:
      std::snprintf(buffer, static_cast<std::size_t>(size),
                    "dicewright: console failure %d: the keyboard input ended", code);
      break;
    case kExitInputFailed:
      std::snprintf(buffer, static_cast<std::size_t>(size),
                    "dicewright: console failure %d: reading the keyboard failed (%s)", code,
                    reason ? reason : "unknown reason");
      break;
    case kExitOutputFailed:
      std::snprintf(buffer, static_cast<std::size_t>(size),
                    "dicewright: console failure %d: writing the screen failed (%s)", code,
                    reason ? reason : "unknown reason");
      break;
    default:
      // A code equal to the base gets the plain wording below.
      if (code > kExitSignalBase) {
        std::snprintf(buffer, static_cast<std::size_t>(size),
                      "dicewright: stopped by signal %d (%s), exit status %d", failure.detail(),
                      SignalName(failure.detail()), code);
      } else {
        std::snprintf(buffer, static_cast<std::size_t>(size), "dicewright: failure %d", code);
      }
  }
}
