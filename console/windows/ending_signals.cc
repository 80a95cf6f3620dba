#include "console/windows/ending_signals.h"

#include <initializer_list>

#include "console/failure_report.h"
#include "console/windows/windows_api.h"

namespace {

// The ending signals, numbered as the POSIX signals that do the same.
constexpr int kEndHangup = 1;      // the console window was closed
constexpr int kEndInterrupt = 2;   // Ctrl-C
constexpr int kEndQuit = 3;        // Ctrl-Break
constexpr int kEndTerminate = 15;  // logoff or shutdown

// How long the handler of a closing window keeps the process alive for the run to end by
// itself; Windows ends it a few seconds after the event in any case.
constexpr DWORD kCloseGraceMs = 3000;

// State shared with the handler, which Windows runs on a thread of its own.
volatile LONG gEndingSignal = 0;
HANDLE gEndingEvent = nullptr;    // set when an ending signal comes, so a wait for a key returns
HANDLE gFinishedEvent = nullptr;  // set once the user's console is back
void (*gGiveBack)() = nullptr;

}  // namespace

BOOL WINAPI OnConsoleControl(DWORD event) {
  int ending = 0;
  switch (event) {
    case CTRL_C_EVENT:
      ending = kEndInterrupt;
      break;
    case CTRL_BREAK_EVENT:
      ending = kEndQuit;
      break;
    case CTRL_CLOSE_EVENT:
      ending = kEndHangup;
      break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      ending = kEndTerminate;
      break;
    default:
      return FALSE;
  }
  InterlockedCompareExchange(&gEndingSignal, ending, 0);
  if (gEndingEvent != nullptr) SetEvent(gEndingEvent);
  if (ending == kEndHangup || ending == kEndTerminate) {
    // Windows ends the process when this returns: the console goes back first, and the run
    // gets a moment to end by itself. Once it has given the console back, its exit (which
    // ends this thread too) must come before this returns, or the status would be lost.
    if (gGiveBack != nullptr) gGiveBack();
    if (gFinishedEvent != nullptr &&
        WaitForSingleObject(gFinishedEvent, kCloseGraceMs) == WAIT_OBJECT_0) {
      Sleep(kCloseGraceMs);
    }
  }
  return TRUE;
}

EndingSignals::EndingSignals(void (*giveBack)()) {
  gEndingSignal = 0;
  gGiveBack = giveBack;
  gEndingEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gFinishedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

EndingSignals::~EndingSignals() {
  if (gFinishedEvent != nullptr) SetEvent(gFinishedEvent);
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  for (HANDLE* event : {&gEndingEvent, &gFinishedEvent}) {
    if (*event != nullptr) CloseHandle(*event);
    *event = nullptr;
  }
  gGiveBack = nullptr;
  gEndingSignal = 0;  // a Ctrl-C of this console is not pending for the next
}

int PendingEndingSignal() { return static_cast<int>(gEndingSignal); }

void* EndingSignalEvent() { return gEndingEvent; }

const char* SignalName(int number) {
  switch (number) {
    case kEndHangup:
      return "the console window was closed";
    case kEndInterrupt:
      return "Ctrl-C";
    case kEndQuit:
      return "Ctrl-Break";
    case kEndTerminate:
      return "logoff or shutdown";
    default:
      return "unknown stop";
  }
}
