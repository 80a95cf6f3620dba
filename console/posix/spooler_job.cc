#include "console/posix/spooler_job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/plain_text.h"
#include "console/posix/command_path.h"
#include "console/posix/descriptors.h"
#include "console/posix/ending_signals.h"
#include "console/posix/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often the wait looks whether the command has ended.
constexpr int kPollMs = 20;
// A look that comes back this much later than its wait was stopped without the terminal's
// seeing it (SIGSTOP, or a keyboard that is not a terminal): beyond its wait, it counts no more.
constexpr auto kLateLook = std::chrono::milliseconds(250);

// In the forked child: becomes the spooler's command, the job on its standard input and its
// standard output and error into the pipes the parent reads.
[[noreturn]] void BecomeSpooler(const char* command, int input, int output, int errors) {
  // The command starts with signals as a program expects them: this program's handlers (which
  // exec would drop anyway) go before any signal can reach them here, SIGPIPE is no longer
  // ignored, and nothing is held back. What was ignored when the run began stays ignored.
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0) continue;
    const bool caught = (action.sa_flags & SA_SIGINFO) != 0 ||
                        (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
    if (caught || number == SIGPIPE) signal(number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);

  // exec takes non-const strings but never writes to them.
  char* const arguments[] = {const_cast<char*>(command), const_cast<char*>("-t"),
                             const_cast<char*>(kPrintJobTitle), nullptr};
  ExecOnPath(command, arguments);

  const char* why = std::strerror(errno);
  for (const char* part : {"cannot run ", command, ": ", why, "\n"}) {
    (void)WriteAll(STDERR_FILENO, part);
  }
  _exit(127);
}

enum class Read { kMore, kNothingYet, kEnd };

// Reads what fd holds now; the first line goes into text, the rest is dropped.
Read ReadSome(int fd, char* text, std::size_t capacity, std::size_t& length, bool& lineEnded) {
  char chunk[256];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got < 0) return errno == EINTR || errno == EAGAIN ? Read::kNothingYet : Read::kEnd;
  if (got == 0) return Read::kEnd;
  for (ssize_t i = 0; i < got && !lineEnded; ++i) {
    if (chunk[i] == '\n') {
      lineEnded = true;
    } else if (length < capacity) {
      text[length++] = chunk[i];
    }
  }
  return Read::kMore;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

int SpoolerJob::start() {
  withdraw();
  answerLength_ = reasonLength_ = 0;
  answerEnded_ = reasonEnded_ = false;
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int errors[2] = {-1, -1};
  if (!MakePipe(input) || !MakePipe(output) || !MakePipe(errors)) {
    const int error = errno;
    for (int* ends : {input, output, errors}) {
      CloseIfOpen(ends[0]);
      CloseIfOpen(ends[1]);
    }
    failWithError(error);
    return -1;
  }
  // Signals wait while the child is made, so none runs this program's handlers in it.
  sigset_t all;
  sigfillset(&all);
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &all, &saved);
  const pid_t child = fork();
  if (child == 0) BecomeSpooler(command_, input[0], output[1], errors[1]);
  const int forkError = errno;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  ::close(input[0]);
  ::close(output[1]);
  ::close(errors[1]);
  if (child < 0) {
    ::close(input[1]);
    ::close(output[0]);
    ::close(errors[0]);
    failWithError(forkError);
    return -1;
  }
  // The answers are read while waiting for the command's end, never waited for themselves.
  for (const int fd : {output[0], errors[0]}) (void)fcntl(fd, F_SETFL, O_NONBLOCK);
  child_ = child;
  input_ = input[1];
  output_ = output[0];
  errors_ = errors[0];
  return input_;
}

bool SpoolerJob::finish(int writeError) {
  if (child_ < 0) return false;
  if (writeError != 0 && PendingEndingSignal() != 0) {
    withdraw();
    failWithError(EINTR);
    return false;
  }
  // The end of the job's input: the command takes the job now, or says why it does not.
  CloseIfOpen(input_);
  int status = 0;
  if (!waitForExit(status)) return false;
  readOutput(0);  // what it said before it ended is in the pipes already
  closeAll();
  answerLength_ = CutWithoutSplitting(answer_, answerLength_, kLineCapacity);

  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    if (writeError == 0) return true;
    failWithError(writeError);  // it took the job, but not all of the sheet reached it
    return false;
  }
  if (reasonLength_ > 0) {
    reasonLength_ = CutWithoutSplitting(reason_, reasonLength_, kLineCapacity);
    return false;
  }
  char text[96];
  if (WIFSIGNALED(status)) {
    std::snprintf(text, sizeof text, "%s was ended by signal %d", command_, WTERMSIG(status));
  } else {
    std::snprintf(text, sizeof text, "%s exited with status %d", command_, WEXITSTATUS(status));
  }
  failWith(text);
  return false;
}

bool SpoolerJob::waitForExit(int& status) {
  // It ends the wait by ending itself, not by closing its output: whatever it started may keep
  // that open for longer. The limit counts the program's running time only: the monotonic
  // clock, to the nanosecond however often a signal cuts a look short, less the time spent
  // suspended.
  auto lastLook = Clock::now();
  long long lastSuspended = SuspendedNanoseconds();
  Clock::duration counted{};
  Clock::duration waited{};  // what the last look waited for, at most
  for (;;) {
    if (PendingEndingSignal() != 0) {
      withdraw();
      failWithError(EINTR);
      return false;
    }
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      child_ = -1;
      return true;
    }
    if (done < 0 && errno != EINTR) {
      const int error = errno;
      withdraw();
      char text[kLineCapacity];
      std::snprintf(text, sizeof text, "cannot wait for %s: %s", command_, std::strerror(error));
      failWith(text);
      return false;
    }
    const auto now = Clock::now();
    const long long suspended = SuspendedNanoseconds();
    auto step = (now - lastLook) - std::chrono::nanoseconds(suspended - lastSuspended);
    if (step > waited + kLateLook) step = waited + kLateLook;
    lastLook = now;
    lastSuspended = suspended;
    counted += step;
    const long long left =
        timeoutMs_ - std::chrono::duration_cast<std::chrono::milliseconds>(counted).count();
    if (left <= 0) {
      withdraw();
      char text[96];
      std::snprintf(text, sizeof text, "%s did not finish within %d %s", command_,
                    timeoutMs_ % 1000 == 0 ? timeoutMs_ / 1000 : timeoutMs_,
                    timeoutMs_ % 1000 == 0 ? "s" : "ms");
      failWith(text);
      return false;
    }
    const int waitMs = left < kPollMs ? static_cast<int>(left) : kPollMs;
    waited = std::chrono::milliseconds(waitMs);
    readOutput(waitMs);
  }
}

void SpoolerJob::readOutput(int waitMs) {
  const int wake = EndingSignalWakeDescriptor();
  pollfd watched[3] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}, {wake, POLLIN, 0}};
  // A closed pipe (-1) is passed over by poll.
  if (waitMs > 0 && poll(watched, 3, waitMs) <= 0) return;
  for (int round = 0; round < 64; ++round) {  // no more than 16 KiB at one look
    Read outputRead = Read::kNothingYet;
    Read errorsRead = Read::kNothingYet;
    if (output_ >= 0) {
      outputRead = ReadSome(output_, answer_, kLineCapacity, answerLength_, answerEnded_);
      if (outputRead == Read::kEnd) CloseIfOpen(output_);
    }
    if (errors_ >= 0) {
      errorsRead = ReadSome(errors_, reason_, kLineCapacity, reasonLength_, reasonEnded_);
      if (errorsRead == Read::kEnd) CloseIfOpen(errors_);
    }
    if (outputRead != Read::kMore && errorsRead != Read::kMore) return;
  }
}

void SpoolerJob::withdraw() {
  if (child_ >= 0) {
    kill(child_, SIGTERM);  // before its input closes, so that it never takes a partial job
    CloseIfOpen(input_);
    // A second to end; then it is killed.
    for (int tries = 0; tries < 100; ++tries) {
      const pid_t done = waitpid(child_, nullptr, WNOHANG);
      if (done == child_ || (done < 0 && errno != EINTR)) {
        child_ = -1;
        break;
      }
      const timespec pause{0, 10'000'000};
      nanosleep(&pause, nullptr);
    }
    if (child_ >= 0) {
      kill(child_, SIGKILL);
      while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
    }
  }
  closeAll();
}

void SpoolerJob::closeAll() {
  CloseIfOpen(input_);
  CloseIfOpen(output_);
  CloseIfOpen(errors_);
}

void SpoolerJob::failWith(std::string_view text) {
  reasonLength_ = 0;
  for (const char c : text) {
    if (reasonLength_ == kLineCapacity) break;
    reason_[reasonLength_++] = c;
  }
  reasonLength_ = CutWithoutSplitting(reason_, reasonLength_, kLineCapacity);
}

void SpoolerJob::failWithError(int error) { failWith(std::strerror(error)); }
