#pragma once
// The ending signals of a run on Windows: Ctrl-C, Ctrl-Break, the console window closing, logoff
// and shutdown, numbered as the POSIX signals that do the same (2, 3, 1 and 15), so that the
// exit status is the same 128 + n. One console-control handler keeps the first that came and
// sets an event that every wait for a key watches; the printer looks at PendingEndingSignal() to
// give up instead of going on.
//
// The handler belongs to the process, so there is one EndingSignals at a time: the terminal
// owns it.

class EndingSignals {
 public:
  // Installs the handler, with no ending signal come yet. Windows ends the process soon after the
  // window closes, at logoff and at shutdown: the handler then calls giveBack (if not null), on a
  // thread of its own, so that the user's console comes back first.
  explicit EndingSignals(void (*giveBack)());
  // Tells a handler that waits that the console is back, then removes the handler.
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;
};

// The console-control handler, as Windows calls it on a thread of its own: true for the events
// it takes. Declared here for the tests, which call it with each event.
int __stdcall OnConsoleControl(unsigned long event);

// The ending signal that has come, or 0.
int PendingEndingSignal();
// An event set when an ending signal comes, for a wait to watch; null while there is no
// EndingSignals.
void* EndingSignalEvent();
