#include "console/posix/system.h"

#include <time.h>
#include <unistd.h>

#include "console/posix/character_type.h"
#include "console/posix/stop_signals.h"

System::System() : printer_(kLpt1Device, kSpoolerCommand) {
  // Line editing counts the columns of what is typed by it.
  UseUtf8CharacterType();
}

TimeOfDay System::timeOfDay() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

void System::report(std::string_view line, bool screenMidLine) {
  // Written once the terminal is the user's again; a failure to write it changes nothing.
  if (screenMidLine && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) {
    (void)!write(STDERR_FILENO, "\n", 1);
  }
  (void)!write(STDERR_FILENO, line.data(), line.size());
  (void)!write(STDERR_FILENO, "\n", 1);
}

int System::exitStatus(const ConsoleFailure& failure) {
  if (failure.exitCode() > kExitSignalBase) {
    // A shell must see the death by the signal, so that a loop around the program stops with
    // it too; the terminal is the user's again first.
    terminal_.restoreUserSettings();
    terminal_.giveBackUnusedInput();
    EndBySignal(failure.detail());
  }
  return failure.exitCode();
}
