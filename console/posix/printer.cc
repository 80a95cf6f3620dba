#include "console/posix/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/plain_text.h"
#include "console/posix/terminal.h"

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

namespace {

// Open errors that mean the machine has no such printer: no device file, or no driver or
// hardware behind the one there is.
bool MeansNoDevice(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

// Never let the printer take a standard descriptor that happened to be closed: moves fd above
// them, closing the original. Returns the descriptor to use, or -1 with errno set.
int AboveStandardDescriptors(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

// A pipe with both ends close-on-exec and above the standard descriptors.
bool MakePipe(int (&ends)[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  ends[0] = AboveStandardDescriptors(ends[0]);
  ends[1] = AboveStandardDescriptors(ends[1]);
  if (ends[0] >= 0 && ends[1] >= 0) return true;
  const int error = errno;
  if (ends[0] >= 0) ::close(ends[0]);
  if (ends[1] >= 0) ::close(ends[1]);
  errno = error;
  return false;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(done));
  }
}

// In the forked child: becomes the spooler's command with a fixed argument list, the job on
// its standard input and its standard error into the pipe the parent reads.
[[noreturn]] void BecomeSpooler(const char* command, int input, int errors) {
  // The spooler starts with signals as a program expects them: this program's handlers (which
  // exec would drop anyway) go before any signal can reach them here, SIGPIPE is no longer
  // ignored, and nothing is held back.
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
  dup2(errors, STDERR_FILENO);
  // Its report of the job's number would otherwise land on the screen.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
  } else {
    ::close(STDOUT_FILENO);
  }

  // execvp takes non-const strings but never writes to them.
  char* const arguments[] = {const_cast<char*>(command), const_cast<char*>("-t"),
                             const_cast<char*>(kPrintJobTitle), nullptr};
  execvp(command, arguments);

  const int error = errno;
  WriteAll(STDERR_FILENO, "cannot run ");
  WriteAll(STDERR_FILENO, command);
  WriteAll(STDERR_FILENO, ": ");
  WriteAll(STDERR_FILENO, std::strerror(error));
  WriteAll(STDERR_FILENO, "\n");
  _exit(127);
}

// Waits for the child, through interruptions; its wait status, or 0 when it cannot be had.
int Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  return status;
}

}  // namespace

PrinterChannel::PrinterChannel(const char* devicePath, const char* spoolerCommand)
    : devicePath_(devicePath), channel_(sink_) {
  open();
  if (sink_.fd < 0 && spoolerCommand != nullptr && MeansNoDevice(sink_.error)) {
    spoolerCommand_ = spoolerCommand;
    sink_.error = 0;
  }
}

PrinterChannel::~PrinterChannel() {
  // A sheet still open here was cut short: its job is withdrawn, not printed half.
  cancelJob();
  close();
}

bool PrinterChannel::failed() const {
  if (usesSpooler()) return jobFailed_ || channel_.failed();
  return sink_.fd < 0 || channel_.failed();
}

std::string_view PrinterChannel::failureReason() {
  if (!failed()) return {};
  if (reasonLength_ == 0) {
    char text[128];
    setReason(strerror_r(sink_.error != 0 ? sink_.error : EBADF, text, sizeof text));
  }
  return {reason_.data(), reasonLength_};
}

void PrinterChannel::setReason(std::string_view text) {
  // The text may come from another program: only its printable characters are kept, so that
  // nothing it says can act on the terminal.
  reasonLength_ = CopyPlainText(text, reason_.data(), reason_.size() - 1);
  // It is shown inside parentheses that close the sentence: no blanks or full stop at its end.
  while (reasonLength_ > 0 && reason_[reasonLength_ - 1] == ' ') --reasonLength_;
  if (reasonLength_ > 0 && reason_[reasonLength_ - 1] == '.') --reasonLength_;
}

std::string_view PrinterChannel::print(const SheetWriter& sheet) {
  report_.clear();
  beginSheet();
  if (!failed()) sheet.writeSheet(channel_);
  endSheet();
  if (!failed()) return report_.view();
  if (usesSpooler()) {
    // The spooler's own messages name the command already.
    report_.spoolerFailed(failureReason());
  } else {
    report_.deviceFailed(devicePath_, failureReason());
  }
  return report_.view();
}

void PrinterChannel::beginSheet() {
  if (!usesSpooler()) {
    reopenIfFailed();
    return;
  }
  cancelJob();
  channel_.resetFailure();
  jobFailed_ = false;
  reasonLength_ = 0;
  sink_.error = 0;
  startJob();
}

void PrinterChannel::endSheet() {
  if (usesSpooler()) finishJob();
}

void PrinterChannel::reopenIfFailed() {
  if (usesSpooler() || !failed()) return;
  close();
  channel_.resetFailure();
  open();
}

void PrinterChannel::open() {
  sink_.error = 0;
  reasonLength_ = 0;
  // O_NONBLOCK only for the open itself: a FIFO without a reader or a printer that is off
  // must not hang the start of the run. No O_CREAT: a missing device is a failure, not a file.
  const int fd =
      AboveStandardDescriptors(::open(devicePath_, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd < 0) {
    sink_.error = errno;
    sink_.fd = -1;
    return;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#ifdef LPABORT
  // Ask the line-printer driver to fail a write at once when the printer is not ready,
  // instead of waiting for it. Other devices and files refuse the request, which is fine.
  (void)ioctl(fd, LPABORT, 1);
#endif
  sink_.fd = fd;
}

void PrinterChannel::close() {
  if (sink_.fd >= 0) ::close(sink_.fd);
  sink_.fd = -1;
}

void PrinterChannel::startJob() {
  int input[2] = {-1, -1};
  int errors[2] = {-1, -1};
  if (!MakePipe(input)) {
    sink_.error = errno;
    jobFailed_ = true;
    return;
  }
  if (!MakePipe(errors)) {
    sink_.error = errno;
    jobFailed_ = true;
    ::close(input[0]);
    ::close(input[1]);
    return;
  }
  // Signals wait while the child is made, so none runs this program's handlers in it.
  sigset_t all;
  sigfillset(&all);
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &all, &saved);
  const pid_t child = fork();
  if (child == 0) BecomeSpooler(spoolerCommand_, input[0], errors[1]);
  const int forkError = errno;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  ::close(input[0]);
  ::close(errors[1]);
  if (child < 0) {
    ::close(input[1]);
    ::close(errors[0]);
    sink_.error = forkError;
    jobFailed_ = true;
    return;
  }
  job_ = child;
  jobErrors_ = errors[0];
  sink_.fd = input[1];
}

void PrinterChannel::finishJob() {
  if (job_ < 0) return;
  if (channel_.failed() && PendingStopSignal() != 0) {
    withdrawJob();
    return;
  }
  // The end of the job's input: the spooler takes the job now, or says why it does not.
  close();

  // Its first line on standard error is the reason it gives; the rest is read and dropped.
  char line[160];
  std::size_t lineLength = 0;
  bool lineEnded = false;
  char chunk[256];
  for (;;) {
    const ssize_t got = ::read(jobErrors_, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR && PendingStopSignal() == 0) continue;
      if (errno == EINTR) {
        withdrawJob();
        return;
      }
      break;
    }
    for (ssize_t i = 0; i < got && !lineEnded; ++i) {
      if (chunk[i] == '\n') {
        lineEnded = true;
      } else if (lineLength < sizeof line) {
        line[lineLength++] = chunk[i];
      }
    }
  }
  ::close(jobErrors_);
  jobErrors_ = -1;
  const int status = Reap(job_);
  job_ = -1;

  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    jobFailed_ = channel_.failed();  // it took the job, but not all of the sheet reached it
    return;
  }
  jobFailed_ = true;
  if (lineLength > 0) {
    setReason(std::string_view(line, lineLength));
    return;
  }
  char text[96];
  if (WIFSIGNALED(status)) {
    std::snprintf(text, sizeof text, "%s was ended by signal %d", spoolerCommand_,
                  WTERMSIG(status));
  } else {
    std::snprintf(text, sizeof text, "%s exited with status %d", spoolerCommand_,
                  WEXITSTATUS(status));
  }
  setReason(text);
}

void PrinterChannel::withdrawJob() {
  // The run is being stopped: no half sheet goes to the printer, and the sheet has failed.
  cancelJob();
  sink_.error = EINTR;
  jobFailed_ = true;
}

void PrinterChannel::cancelJob() {
  if (job_ < 0) return;
  kill(job_, SIGTERM);  // before its input closes, so that it never takes a partial job
  close();
  if (jobErrors_ >= 0) ::close(jobErrors_);
  jobErrors_ = -1;
  // A second to end; then it is killed.
  for (int tries = 0; tries < 100; ++tries) {
    int status = 0;
    const pid_t done = waitpid(job_, &status, WNOHANG);
    if (done == job_ || (done < 0 && errno != EINTR)) {
      job_ = -1;
      return;
    }
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(job_, SIGKILL);
  Reap(job_);
  job_ = -1;
}

bool PrinterChannel::DescriptorSink::write(std::string_view bytes) {
  if (fd < 0) {
    if (error == 0) error = EBADF;
    return false;
  }
  // A spooler that has gone away must not end the run: SIGPIPE is held back during the write,
  // and a broken pipe is a failed write like any other.
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &brokenPipe, &saved);
  bool written = true;
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    if (errno == EINTR && PendingStopSignal() == 0) continue;
    error = errno;
    written = false;
    if (error == EPIPE) {
      const timespec now{0, 0};
      sigtimedwait(&brokenPipe, nullptr, &now);  // take the signal the write raised
    }
    break;
  }
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  return written;
}
