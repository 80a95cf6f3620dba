#include "console/posix/ending_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "console/posix/terminal.h"

namespace {

extern "C" void SomeoneElsesHandler(int) {}

// How the process takes a signal now.
struct sigaction Disposition(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now;
}

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

bool Readable(int fd) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, 0) == 1;
}

}  // namespace

TEST(EndingSignals, TheFirstOfTwoStopsIsTheOneKeptAndTheWakeDescriptorSaysSo) {
  const EndingSignals endingSignals;
  const int wake = EndingSignalWakeDescriptor();
  ASSERT_GE(wake, 0);
  EXPECT_FALSE(Readable(wake));
  EXPECT_EQ(PendingEndingSignal(), 0);
  raise(SIGTERM);
  raise(SIGINT);
  EXPECT_EQ(PendingEndingSignal(), SIGTERM)
      << "the second ending signal does not replace the first";
  EXPECT_TRUE(Readable(wake));
}

TEST(EndingSignals, TeardownGivesBackEveryDispositionAndLeavesNoStopPending) {
  // What a caller had: a handler of its own, an ignored signal, the default.
  SetDisposition(SIGUSR1, SomeoneElsesHandler);
  SetDisposition(SIGHUP, SIG_IGN);
  SetDisposition(SIGPIPE, SIG_DFL);
  SetDisposition(SIGCHLD, SIG_IGN);
  SetDisposition(SIGTERM, SIG_DFL);
  {
    const EndingSignals endingSignals;
    EXPECT_EQ(Disposition(SIGHUP).sa_handler, SIG_IGN) << "ignored at the start: stays ignored";
    EXPECT_EQ(Disposition(SIGPIPE).sa_handler, SIG_IGN);
    EXPECT_EQ(Disposition(SIGCHLD).sa_handler, SIG_DFL);
    EXPECT_NE(Disposition(SIGTERM).sa_handler, SIG_DFL);
    raise(SIGTERM);
    raise(SIGUSR1);
    EXPECT_EQ(PendingEndingSignal(), SIGTERM);
  }
  EXPECT_EQ(PendingEndingSignal(), 0) << "an ending signal is not pending for whatever comes next";
  EXPECT_EQ(EndingSignalWakeDescriptor(), -1);
  EXPECT_EQ(Disposition(SIGUSR1).sa_handler, SomeoneElsesHandler);
  EXPECT_EQ(Disposition(SIGHUP).sa_handler, SIG_IGN);
  EXPECT_EQ(Disposition(SIGPIPE).sa_handler, SIG_DFL);
  EXPECT_EQ(Disposition(SIGCHLD).sa_handler, SIG_IGN);
  EXPECT_EQ(Disposition(SIGTERM).sa_handler, SIG_DFL);
  for (const int signal : {SIGUSR1, SIGHUP, SIGCHLD}) SetDisposition(signal, SIG_DFL);

  // A second owner after the first starts with nothing pending and works the same.
  const EndingSignals again;
  EXPECT_EQ(PendingEndingSignal(), 0);
  raise(SIGQUIT);
  EXPECT_EQ(PendingEndingSignal(), SIGQUIT);
}

TEST(EndingSignals, WhereTheProcessEndsTheHandlersStayAndALateSignalEndsNothing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // What went wrong, one bit each, as the child's exit status.
    SetDisposition(SIGTERM, SIG_DFL);
    SetDisposition(SIGHUP, SIG_IGN);
    { const EndingSignals endingSignals(EndingSignals::Then::kProcessEnds); }
    int wrong = 0;
    if (Disposition(SIGTERM).sa_handler == SIG_DFL) wrong |= 1;  // put back after all
    if (Disposition(SIGHUP).sa_handler != SIG_IGN) wrong |= 2;   // ignored at the start
    if (EndingSignalWakeDescriptor() != -1) wrong |= 4;
    if (PendingEndingSignal() != 0) wrong |= 8;
    raise(SIGTERM);  // the handler that stayed takes it; the process goes on to its own end
    _exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: SIGTERM given back, 2: SIGHUP not ignored, "
                                       "4: the wake pipe kept, 8: a signal pending";
}

TEST(EndingSignals, ABrokenPipeGuardTakesTheSignalItsWriteRaisedAndGivesTheMaskBack) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  sigset_t before;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  {
    const BrokenPipeGuard guard;
    errno = 0;
    EXPECT_EQ(write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
  }
  close(ends[1]);
  sigset_t after;
  sigprocmask(SIG_SETMASK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGPIPE), sigismember(&before, SIGPIPE));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "this test program is still alive to see it";
}

namespace {

extern "C" void AHandlerOfTheCallers(int) {}

// Every disposition of the process: from 1 to NSIG - 1, real-time signals included.
struct Dispositions {
  struct sigaction of[NSIG];
  bool known[NSIG];
};

void Record(Dispositions& all) {
  for (int signal = 1; signal < NSIG; ++signal) {
    all.of[signal] = {};
    all.known[signal] = sigaction(signal, nullptr, &all.of[signal]) == 0;
  }
}

bool Same(const struct sigaction& a, const struct sigaction& b) {
  if (reinterpret_cast<void*>(a.sa_sigaction) != reinterpret_cast<void*>(b.sa_sigaction) ||
      a.sa_flags != b.sa_flags) {
    return false;
  }
  // Signal by signal: the C library leaves the part of the set the kernel does not fill as
  // it finds it.
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&a.sa_mask, signal) != sigismember(&b.sa_mask, signal)) return false;
  }
  return true;
}

// What a caller may have left: the default, ignored, or a handler of its own with flags and a
// mask, in turn from signal to signal, shifted by shift.
void SetMixedDispositions(int shift) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    switch ((signal + shift) % 3) {
      case 0:
        action.sa_handler = SIG_DFL;
        break;
      case 1:
        action.sa_handler = SIG_IGN;
        break;
      default:
        action.sa_handler = AHandlerOfTheCallers;
        action.sa_flags = SA_RESTART;
        sigaddset(&action.sa_mask, SIGUSR2);
        break;
    }
    (void)sigaction(signal, &action, nullptr);  // the C library keeps a few for itself
  }
}

// In a child on a pseudo-terminal of its own, whose keyboard the terminal takes in its mode
// with its Ctrl-Z handlers: the signals whose disposition differs after the terminal has come
// and gone, as text, or why the child could not tell.
std::string SignalsNotGivenBack(int shift) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pseudo-terminal";
  const std::string slave = ptsname(master);
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    std::string said;
    const int keyboard = setsid() >= 0 ? open(slave.c_str(), O_RDWR) : -1;
    if (keyboard < 0 || dup2(keyboard, STDIN_FILENO) < 0 || dup2(keyboard, STDOUT_FILENO) < 0) {
      said = "no keyboard";
    } else {
      SetMixedDispositions(shift);
      static Dispositions before;
      static Dispositions after;
      Record(before);
      bool interactive = false;
      {
        const PosixTerminal terminal;
        interactive = terminal.isInteractive();
      }
      Record(after);
      if (!interactive) said = "the terminal was not taken";
      for (int signal = 1; signal < NSIG; ++signal) {
        if (before.known[signal] != after.known[signal] ||
            (before.known[signal] && !Same(before.of[signal], after.of[signal]))) {
          said += " " + std::to_string(signal);
        }
      }
    }
    (void)!write(report[1], said.data(), said.size());
    _exit(0);
  }
  close(report[1]);
  std::string said;
  char chunk[256];
  for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;)
    said.append(chunk, static_cast<std::size_t>(got));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += " (the child failed)";
  return said;
}

}  // namespace

TEST(EndingSignals, TheTerminalGivesBackTheDispositionOfEverySignal) {
  // Every signal from 1 to NSIG - 1, the real-time ones and SIGCONT and SIGTSTP included,
  // each found at its default, ignored and with a handler of its own in one of three runs.
  for (int shift = 0; shift < 3; ++shift) {
    SCOPED_TRACE("shift " + std::to_string(shift));
    EXPECT_EQ(SignalsNotGivenBack(shift), "");
  }
}
