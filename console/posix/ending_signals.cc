#include "console/posix/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "console/failure_report.h"

namespace {

// Signals whose default action ends the process, besides the real-time ones. Left out: the
// program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS), which
// must end it where they happen, and SIGPIPE, which is ignored.
constexpr int kEndingSignals[] = {
    SIGINT,
    SIGTERM,
    SIGHUP,
    SIGQUIT,
    SIGUSR1,
    SIGUSR2,
    SIGALRM,
    SIGVTALRM,
    SIGPROF,
    SIGXCPU,
    SIGXFSZ,
#if defined(__linux__)
    // Only where their default action ends the process: elsewhere SIGIO is ignored.
    SIGIO,
    SIGPWR,
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#endif
};

// Signal numbers run from 1 to below this; generous where NSIG is not defined.
#if defined(NSIG)
constexpr int kSignalLimit = NSIG;
#else
constexpr int kSignalLimit = 128;
#endif

// State shared with the handler: plain data, set up before the handler exists.
volatile std::sig_atomic_t gEndingSignal = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
bool gInstalled = false;

struct Saved {
  struct sigaction action;
  bool changed;
};
Saved gSaved[kSignalLimit];

extern "C" void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  if (gEndingSignal == 0) gEndingSignal = signal;
  const char wake = 1;
  (void)!::write(gWakeWrite, &wake, 1);  // a full pipe already wakes the poll
  errno = savedErrno;
}

// A SIGXFSZ that the system raises for a write of the program's own past the file-size limit
// (a printer file that has reached it) comes as if the program had sent it to itself, which it
// never does: that write fails with EFBIG and is reported as any failed write, and only a
// SIGXFSZ from outside ends the run.
extern "C" void OnFileSizeLimit(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
  OnEndingSignal(signal);
}

// Every signal that a run ends by, numbered, in one set.
sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
#endif
  return set;
}

bool WasIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Sets the action in one call, keeping what was there before.
void Install(int signal, struct sigaction& action) {
  if (signal <= 0 || signal >= kSignalLimit) return;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read or write must return to see the ending signal.
  gSaved[signal].changed = sigaction(signal, &action, &gSaved[signal].action) == 0;
}

void Set(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  Install(signal, action);
}

// An ending signal is caught unless it was ignored when the run began: then it is ignored
// again at once. The caller holds the ending signals back meanwhile, so none is caught that
// should have been ignored, and setting it ignored again discards one that came.
void Catch(int signal) {
  if (signal == SIGXFSZ) {
    struct sigaction action {};
    action.sa_sigaction = OnFileSizeLimit;
    action.sa_flags = SA_SIGINFO;
    Install(signal, action);
  } else {
    Set(signal, OnEndingSignal);
  }
  if (signal > 0 && signal < kSignalLimit && gSaved[signal].changed &&
      WasIgnored(gSaved[signal].action)) {
    sigaction(signal, &gSaved[signal].action, nullptr);
    gSaved[signal].changed = false;
  }
}

bool MakeWakePipe() {
  int ends[2];
#if defined(__linux__)
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
#else
  if (pipe(ends) != 0) return false;
  for (const int fd : ends) {
    (void)fcntl(fd, F_SETFD, FD_CLOEXEC);
    (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
#endif
  gWakeRead = ends[0];
  gWakeWrite = ends[1];
  return true;
}

}  // namespace

EndingSignals::EndingSignals(Then then) : then_(then) {
  assert(!gInstalled && "signal handlers belong to the process: one EndingSignals at a time");
  gInstalled = true;
  gEndingSignal = 0;
  // Without the pipe an ending signal is still seen, at the next return from a wait.
  (void)MakeWakePipe();
  const sigset_t ending = EndingSignalSet();
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &ending, &saved);
  for (const int signal : kEndingSignals) Catch(signal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal);
#endif
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  Set(SIGPIPE, SIG_IGN);
  Set(SIGCHLD, SIG_DFL);
}

EndingSignals::~EndingSignals() {
  for (int signal = 1; signal < kSignalLimit; ++signal) {
    if (gSaved[signal].changed && then_ == Then::kProcessGoesOn) {
      sigaction(signal, &gSaved[signal].action, nullptr);
    }
    gSaved[signal].changed = false;
  }
  // (no longer the handler's before it is closed: a handler may still be there)
  const int wakeEnds[] = {gWakeRead, gWakeWrite};
  gWakeRead = gWakeWrite = -1;
  for (const int fd : wakeEnds) {
    if (fd >= 0) close(fd);
  }
  // An ending signal that came while this one lived is not pending for whatever comes after it.
  gEndingSignal = 0;
  gInstalled = false;
}

int PendingEndingSignal() { return gEndingSignal; }

int EndingSignalWakeDescriptor() { return gWakeRead; }

void EndBySignal(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

BrokenPipeGuard::BrokenPipeGuard() {
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  sigprocmask(SIG_BLOCK, &brokenPipe, &saved_);
  wasBlocked_ = sigismember(&saved_, SIGPIPE) == 1;
}

BrokenPipeGuard::~BrokenPipeGuard() {
  if (!wasBlocked_) {
    // The signal a failed write raised is taken here, so it cannot end the program later.
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      sigset_t brokenPipe;
      sigemptyset(&brokenPipe);
      sigaddset(&brokenPipe, SIGPIPE);
      int taken = 0;
      (void)sigwait(&brokenPipe, &taken);
    }
  }
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

const char* SignalName(int number) { return strsignal(number); }
