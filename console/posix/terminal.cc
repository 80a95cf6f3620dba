#include "console/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The keyboard's state, shared with the Ctrl-Z handlers and the exit hook.
int gTerminalFd = -1;  // the keyboard in the program's mode, or -1
termios gUserSettings;
termios gProgramSettings;
struct sigaction gSavedSuspend;
bool gSuspendCaught = false;  // OnSuspend is installed, over gSavedSuspend
struct sigaction gSavedResume;
// Set when the run continues after a stop, so that the next wait for a key says so.
volatile std::sig_atomic_t gResumed = 0;
// The time spent suspended by Ctrl-Z, in nanoseconds, added to by the handler alone.
std::atomic<long long> gSuspendedNs{0};
static_assert(std::atomic<long long>::is_always_lock_free, "it is written in a signal handler");

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool InForeground() { return gTerminalFd >= 0 && tcgetpgrp(gTerminalFd) == getpgrp(); }

// A job in the background would be stopped for changing the terminal; its settings are
// then the foreground job's, and the user's were given back when this one was suspended.
bool InBackground() {
  const pid_t foreground = tcgetpgrp(gTerminalFd);
  return foreground >= 0 && foreground != getpgrp();
}

// tcsetattr, again after a signal interrupted it (a job started in the background is stopped
// in it until it is brought to the foreground), unless that signal ends the run.
bool SetSettings(int fd, const termios& settings) {
  while (tcsetattr(fd, TCSANOW, &settings) != 0) {
    if (errno != EINTR || PendingEndingSignal() != 0) return false;
  }
  return true;
}

void RestoreUserSettings() {
  // Nothing useful can be done if this fails: the terminal is gone or not ours any more.
  if (gTerminalFd >= 0 && !InBackground()) (void)SetSettings(gTerminalFd, gUserSettings);
}

void ApplyProgramSettings() {
  if (InForeground()) (void)SetSettings(gTerminalFd, gProgramSettings);
}

extern "C" void OnSuspend(int) {
  const int savedErrno = errno;
  RestoreUserSettings();
  // Stop for real with the default action, then take the key back after SIGCONT.
  struct sigaction stopNow {};
  stopNow.sa_handler = SIG_DFL;
  sigemptyset(&stopNow.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stopNow, &ours);
  sigset_t suspendOnly;
  sigemptyset(&suspendOnly);
  sigaddset(&suspendOnly, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspendOnly, nullptr);
  const long long stoppedAt = MonotonicNs();
  raise(SIGTSTP);
  gSuspendedNs.fetch_add(MonotonicNs() - stoppedAt, std::memory_order_relaxed);
  sigaction(SIGTSTP, &ours, nullptr);
  ApplyProgramSettings();
  gResumed = 1;
  errno = savedErrno;
}

extern "C" void OnResume(int) {
  // Covers a stop that did not pass through OnSuspend (SIGSTOP, or SIGTSTP sent by kill).
  const int savedErrno = errno;
  ApplyProgramSettings();
  gResumed = 1;
  errno = savedErrno;
}

// Gives the user's settings back for good. The Ctrl-Z handlers go first, with their signals
// held back meanwhile: a resume handler still in place after the restoring would set the
// program's mode again.
void GiveTerminalBack() {
  if (gTerminalFd < 0) return;
  sigset_t jobControl;
  sigemptyset(&jobControl);
  sigaddset(&jobControl, SIGTSTP);
  sigaddset(&jobControl, SIGCONT);
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &jobControl, &saved);
  // (SIGTSTP ignored at the start was left so, and stays so)
  if (gSuspendCaught) sigaction(SIGTSTP, &gSavedSuspend, nullptr);
  gSuspendCaught = false;
  sigaction(SIGCONT, &gSavedResume, nullptr);
  RestoreUserSettings();
  gTerminalFd = -1;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

extern "C" void RestoreAtExit() { GiveTerminalBack(); }

void Install(int signal, void (*handler)(int), struct sigaction* saved) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, saved);
}

bool IsIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
         current.sa_handler == SIG_IGN;
}

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Fills fd with /dev/null; returns whether it was closed.
bool FillIfClosed(int fd) {
  if (IsOpen(fd)) return false;
  int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0 && null != fd) {
    dup2(null, fd);
    close(null);
  }
  return true;
}

bool TerminalUnderstandsEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// Waits until fd is ready for events or an ending signal comes; false when the wait failed.
bool WaitFor(int fd, short events, int timeoutMs, int& ready) {
  const int wake = EndingSignalWakeDescriptor();
  pollfd watched[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
  ready = poll(watched, wake >= 0 ? 2 : 1, timeoutMs);
  if (ready > 0 && (watched[0].revents & POLLNVAL) != 0) {
    errno = EBADF;
    return false;
  }
  return ready >= 0 || errno == EINTR;
}

}  // namespace

long long SuspendedNanoseconds() { return gSuspendedNs.load(std::memory_order_relaxed); }

PosixTerminal::StandardDescriptors::StandardDescriptors()
    : inputClosed(FillIfClosed(STDIN_FILENO)), outputClosed(FillIfClosed(STDOUT_FILENO)) {
  (void)FillIfClosed(STDERR_FILENO);
}

PosixTerminal::PosixTerminal(EndingSignals::Then then) : signals_(then) {
  smart_ = !standard_.outputClosed && isatty(STDOUT_FILENO) && TerminalUnderstandsEscapes();
  if (standard_.inputClosed || !isatty(STDIN_FILENO) ||
      tcgetattr(STDIN_FILENO, &gUserSettings) != 0) {
    return;
  }
  gProgramSettings = gUserSettings;
  gProgramSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  gProgramSettings.c_lflag |= ISIG;  // Ctrl-C and Ctrl-Z keep working
  gProgramSettings.c_cc[VMIN] = 1;
  gProgramSettings.c_cc[VTIME] = 0;
  gTerminalFd = STDIN_FILENO;
  // A job started with Ctrl-Z ignored (a shell without job control) cannot be suspended.
  gSuspendCaught = !IsIgnored(SIGTSTP);
  if (gSuspendCaught) Install(SIGTSTP, OnSuspend, &gSavedSuspend);
  Install(SIGCONT, OnResume, &gSavedResume);
  static bool registered = false;
  if (!registered) registered = std::atexit(RestoreAtExit) == 0;
  // TCSANOW, never a flush: keys typed ahead must not be lost. Started in the background, the
  // run waits here, stopped, until it is brought to the foreground.
  interactive_ = SetSettings(STDIN_FILENO, gProgramSettings);
  gResumed = 0;
  if (interactive_) input_.watchResumes(&gResumed);
  if (!interactive_) restoreUserSettings();
}

PosixTerminal::~PosixTerminal() {
  restoreUserSettings();
  input_.giveBack();
}

void PosixTerminal::restoreUserSettings() { GiveTerminalBack(); }

IoResult PosixTerminal::readByte(int timeoutMs, unsigned char& byte) {
  if (standard_.inputClosed) return {IoStatus::kFailed, EBADF};
  return input_.readByte(timeoutMs, byte);
}

IoResult PosixTerminal::write(std::string_view bytes) {
  if (standard_.outputClosed) return {IoStatus::kFailed, EBADF};
  while (!bytes.empty()) {
    // A terminal stopped by XOFF takes nothing: the wait, unlike a write, gives up on an ending
    // signal that came just before it.
    int ready = 0;
    if (!WaitFor(STDOUT_FILENO, POLLOUT, -1, ready)) return {IoStatus::kFailed, errno};
    if (PendingEndingSignal() != 0) return {IoStatus::kInterrupted, PendingEndingSignal()};
    if (ready <= 0) continue;
    const ssize_t done = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    // EAGAIN: output left non-blocking by whoever started us; the wait above covers it.
    if (errno != EINTR && errno != EAGAIN) return {IoStatus::kFailed, errno};
  }
  return {IoStatus::kOk};
}

int PosixTerminal::columns() const {
  // Asked each time: the window may have been resized since.
  winsize size{};
  if (!smart_ || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}
