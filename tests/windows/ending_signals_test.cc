// The console-control handler, called as Windows would call it: wine never sends logoff or
// shutdown, nor two events at once.

#include "console/windows/ending_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "console/windows/windows_api.h"

namespace {

std::atomic<int> gGivenBack{0};
void GiveBack() { ++gGivenBack; }

// Waits up to two seconds for the console to have been given back count times.
bool GivenBack(int count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (gGivenBack < count && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return gGivenBack >= count;
}

bool Set(void* event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

TEST(EndingSignals, TheFirstEndingSignalIsKeptWhateverComesAfterIt) {
  struct Case {
    const char* note;
    DWORD first;
    DWORD second;
    int kept;
  };
  const Case cases[] = {
      {"Ctrl-C, then Ctrl-Break", CTRL_C_EVENT, CTRL_BREAK_EVENT, 2},
      {"Ctrl-Break, then Ctrl-C", CTRL_BREAK_EVENT, CTRL_C_EVENT, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    gGivenBack = 0;
    const EndingSignals endings(GiveBack);
    EXPECT_EQ(PendingEndingSignal(), 0);
    EXPECT_FALSE(Set(EndingSignalEvent()));
    EXPECT_TRUE(OnConsoleControl(row.first));
    EXPECT_EQ(PendingEndingSignal(), row.kept);
    EXPECT_TRUE(Set(EndingSignalEvent())) << "a wait for a key ends";
    EXPECT_TRUE(OnConsoleControl(row.second));
    EXPECT_EQ(PendingEndingSignal(), row.kept);
    EXPECT_FALSE(OnConsoleControl(99)) << "an event it does not know is left to others";
    EXPECT_EQ(PendingEndingSignal(), row.kept);
    EXPECT_EQ(gGivenBack, 0) << "Ctrl-C and Ctrl-Break leave the console to the run";
  }
  EXPECT_EQ(PendingEndingSignal(), 0) << "nothing pending once the handler is gone";
}

TEST(EndingSignals, LogoffShutdownAndTheWindowClosingGiveTheConsoleBackAtOnce) {
  // Windows ends the process soon after these: each gives the console back before anything
  // else, while the first ending signal, logoff, stays the one kept. The handler then waits
  // for the run to end, on Windows' thread: here one of the test's own for each event.
  gGivenBack = 0;
  std::vector<std::thread> handlers;
  {
    const EndingSignals endings(GiveBack);
    int count = 0;
    for (const DWORD event : {CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT, CTRL_CLOSE_EVENT}) {
      SCOPED_TRACE(event);
      handlers.emplace_back([event] { OnConsoleControl(event); });
      EXPECT_TRUE(GivenBack(++count));
      EXPECT_EQ(PendingEndingSignal(), 15);
      EXPECT_TRUE(Set(EndingSignalEvent()));
    }
  }
  for (std::thread& handler : handlers) handler.join();
  EXPECT_EQ(gGivenBack, 3);
}
