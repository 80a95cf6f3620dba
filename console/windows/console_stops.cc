#include "console/windows/console_stops.h"

#include <initializer_list>

#include "console/exit_code.h"
#include "console/windows/windows_api.h"

namespace {

// The stops, numbered as the POSIX signals that do the same.
constexpr int kStopHangup = 1;      // the console window was closed
constexpr int kStopInterrupt = 2;   // Ctrl-C
constexpr int kStopQuit = 3;        // Ctrl-Break
constexpr int kStopTerminate = 15;  // logoff or shutdown

// How long the handler of a closing window keeps the process alive for the run to end by
// itself; Windows ends it a few seconds after the event in any case.
constexpr DWORD kCloseGraceMs = 3000;

// State shared with the handler, which Windows runs on a thread of its own.
volatile LONG gStopSignal = 0;
HANDLE gStopEvent = nullptr;      // set when a stop comes, so a wait for a key returns
HANDLE gFinishedEvent = nullptr;  // set once the user's console is back
void (*gGiveBack)() = nullptr;

}  // namespace

BOOL WINAPI OnConsoleControl(DWORD event) {
  int stop = 0;
  switch (event) {
    case CTRL_C_EVENT:
      stop = kStopInterrupt;
      break;
    case CTRL_BREAK_EVENT:
      stop = kStopQuit;
      break;
    case CTRL_CLOSE_EVENT:
      stop = kStopHangup;
      break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stop = kStopTerminate;
      break;
    default:
      return FALSE;
  }
  InterlockedCompareExchange(&gStopSignal, stop, 0);
  if (gStopEvent != nullptr) SetEvent(gStopEvent);
  if (stop == kStopHangup || stop == kStopTerminate) {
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

ConsoleStops::ConsoleStops(void (*giveBack)()) {
  gStopSignal = 0;
  gGiveBack = giveBack;
  gStopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gFinishedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

ConsoleStops::~ConsoleStops() {
  if (gFinishedEvent != nullptr) SetEvent(gFinishedEvent);
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  for (HANDLE* event : {&gStopEvent, &gFinishedEvent}) {
    if (*event != nullptr) CloseHandle(*event);
    *event = nullptr;
  }
  gGiveBack = nullptr;
  gStopSignal = 0;  // a Ctrl-C of this console is not pending for the next
}

int PendingStopSignal() { return static_cast<int>(gStopSignal); }

void* StopEvent() { return gStopEvent; }

const char* SignalName(int number) {
  switch (number) {
    case kStopHangup:
      return "the console window was closed";
    case kStopInterrupt:
      return "Ctrl-C";
    case kStopQuit:
      return "Ctrl-Break";
    case kStopTerminate:
      return "logoff or shutdown";
    default:
      return "unknown stop";
  }
}
