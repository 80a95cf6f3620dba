#include "console/posix/system.h"

#include <time.h>
#include <unistd.h>

#include <cstring>

#include "console/posix/descriptors.h"
#include "console/posix/ending_signals.h"

System::System()
    : terminal_(EndingSignals::Then::kProcessEnds), printer_(kLpt1Device, kSpoolerCommand) {}

TimeOfDay System::timeOfDay() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

void System::report(std::string_view line, bool screenMidLine) {
  // One write, once the terminal is the user's again; a failure to write it changes nothing.
  char text[256];
  std::size_t length = 0;
  if (screenMidLine && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) text[length++] = '\n';
  const std::size_t room = sizeof text - length - 1;
  const std::size_t kept = line.size() < room ? line.size() : room;
  std::memcpy(text + length, line.data(), kept);
  length += kept;
  text[length++] = '\n';
  (void)WriteReport(STDERR_FILENO, std::string_view(text, length));
}

int System::exitStatus(const ConsoleFailure& failure) {
  // A signal that came while the report waited (on a full pipe, say) ends the run as well.
  const int signal =
      failure.exitCode() > kExitSignalBase ? failure.detail() : PendingEndingSignal();
  if (signal != 0) {
    // A shell must see the death by the signal, so that a loop around the program stops with
    // it too; the terminal is the user's again first.
    terminal_.restoreUserSettings();
    terminal_.giveBackUnusedInput();
    EndBySignal(signal);
  }
  return failure.exitCode();
}
