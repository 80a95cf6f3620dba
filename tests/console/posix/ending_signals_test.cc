#include "console/posix/ending_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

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
