#include "console/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// State shared with the signal handlers; plain data, set up before the handlers exist.
volatile std::sig_atomic_t gStopSignal = 0;
int gWakeRead = -1;  // a byte arrives here when a stop signal comes, so a poll returns
int gWakeWrite = -1;
int gTerminalFd = -1;  // the keyboard in the program's mode, or -1
termios gUserSettings;
termios gProgramSettings;

struct SavedHandlers {
  struct sigaction stop[std::size(kStopSignals)];
  struct sigaction suspend;
  struct sigaction resume;
  struct sigaction brokenPipe;
} gSavedHandlers;

bool InForeground() { return gTerminalFd >= 0 && tcgetpgrp(gTerminalFd) == getpgrp(); }

void RestoreUserSettings() {
  // Nothing useful can be done if this fails: the terminal is gone or not ours any more.
  if (gTerminalFd >= 0) (void)tcsetattr(gTerminalFd, TCSANOW, &gUserSettings);
}

void ApplyProgramSettings() {
  if (InForeground()) (void)tcsetattr(gTerminalFd, TCSANOW, &gProgramSettings);
}

extern "C" void OnStopSignal(int signal) {
  const int savedErrno = errno;
  if (gStopSignal == 0) gStopSignal = signal;
  const char wake = 1;
  (void)!::write(gWakeWrite, &wake, 1);  // a full pipe already wakes the poll
  errno = savedErrno;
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
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  ApplyProgramSettings();
  errno = savedErrno;
}

extern "C" void OnResume(int) {
  // Covers a stop that did not pass through OnSuspend (SIGSTOP, or SIGTSTP sent by kill).
  const int savedErrno = errno;
  ApplyProgramSettings();
  errno = savedErrno;
}

extern "C" void RestoreAtExit() { RestoreUserSettings(); }

void Install(int signal, void (*handler)(int), struct sigaction* saved) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read or write must return to see the stop
  sigaction(signal, &action, saved);
}

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Keeps later opens (the wake pipe, the printer) off a closed standard descriptor.
void FillIfClosed(int fd) {
  if (IsOpen(fd)) return;
  int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0 && null != fd) {
    dup2(null, fd);
    close(null);
  }
}

bool TerminalUnderstandsEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

int PendingStopSignal() { return gStopSignal; }

PosixTerminal::PosixTerminal() {
  inputClosed_ = !IsOpen(STDIN_FILENO);
  outputClosed_ = !IsOpen(STDOUT_FILENO);
  FillIfClosed(STDIN_FILENO);
  FillIfClosed(STDOUT_FILENO);
  FillIfClosed(STDERR_FILENO);

  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
  }
  gStopSignal = 0;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    Install(kStopSignals[i], OnStopSignal, &gSavedHandlers.stop[i]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // A closed pipe on the screen or the printer becomes a failed write (EPIPE), not a death.
  sigaction(SIGPIPE, &ignore, &gSavedHandlers.brokenPipe);

  smart_ = !outputClosed_ && isatty(STDOUT_FILENO) && TerminalUnderstandsEscapes();
  if (!inputClosed_ && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &gUserSettings) == 0) {
    gProgramSettings = gUserSettings;
    gProgramSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    gProgramSettings.c_lflag |= ISIG;  // Ctrl-C and Ctrl-Z keep working
    gProgramSettings.c_cc[VMIN] = 1;
    gProgramSettings.c_cc[VTIME] = 0;
    gTerminalFd = STDIN_FILENO;
    Install(SIGTSTP, OnSuspend, &gSavedHandlers.suspend);
    Install(SIGCONT, OnResume, &gSavedHandlers.resume);
    static bool registered = false;
    if (!registered) registered = std::atexit(RestoreAtExit) == 0;
    // TCSANOW, never a flush: keys typed ahead must not be lost.
    interactive_ = tcsetattr(STDIN_FILENO, TCSANOW, &gProgramSettings) == 0;
    if (!interactive_) gTerminalFd = -1;
  }
}

PosixTerminal::~PosixTerminal() {
  if (gTerminalFd >= 0) {
    RestoreUserSettings();
    sigaction(SIGTSTP, &gSavedHandlers.suspend, nullptr);
    sigaction(SIGCONT, &gSavedHandlers.resume, nullptr);
    gTerminalFd = -1;
  }
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], &gSavedHandlers.stop[i], nullptr);
  }
  sigaction(SIGPIPE, &gSavedHandlers.brokenPipe, nullptr);
  if (gWakeRead >= 0) close(gWakeRead);
  if (gWakeWrite >= 0) close(gWakeWrite);
  gWakeRead = gWakeWrite = -1;
}

IoResult PosixTerminal::readByte(int timeoutMs, unsigned char& byte) {
  if (inputClosed_) return {IoStatus::kFailed, EBADF};
  for (;;) {
    if (gStopSignal != 0) return {IoStatus::kInterrupted, gStopSignal};
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
    const int ready = poll(watched, gWakeRead >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return {IoStatus::kFailed, errno};
    }
    if (gStopSignal != 0) return {IoStatus::kInterrupted, gStopSignal};
    if (ready == 0) return {IoStatus::kTimeout};
    if (watched[0].revents & POLLNVAL) return {IoStatus::kFailed, EBADF};
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) return {IoStatus::kOk};
    if (got == 0) return {IoStatus::kEnd};
    if (errno == EINTR || errno == EAGAIN) continue;
    return {IoStatus::kFailed, errno};
  }
}

IoResult PosixTerminal::write(std::string_view bytes) {
  if (outputClosed_) return {IoStatus::kFailed, EBADF};
  while (!bytes.empty()) {
    if (gStopSignal != 0) return {IoStatus::kInterrupted, gStopSignal};
    const ssize_t done = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      // Output left non-blocking by whoever started us: wait until it takes more.
      pollfd watched[2] = {{STDOUT_FILENO, POLLOUT, 0}, {gWakeRead, POLLIN, 0}};
      (void)poll(watched, gWakeRead >= 0 ? 2 : 1, -1);
      continue;
    }
    return {IoStatus::kFailed, errno};
  }
  return {IoStatus::kOk};
}
