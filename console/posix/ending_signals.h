#pragma once
// The signals that end the run. One handler for all of them keeps the first that came and
// wakes every poll that watches wakeDescriptor(); the blocking waits of the terminal and the
// printer look at PendingEndingSignal() to give up instead of waiting on.
//
// Signal handlers belong to the process, so there is one EndingSignals at a time: the terminal
// owns it. Signals ignored when it is made stay ignored (nohup, a background job).

#include <csignal>

class EndingSignals {
 public:
  // What follows the handlers' owner: the process goes on (a test), or it ends (the program's
  // own terminal, which lives as long as main).
  enum class Then { kProcessGoesOn, kProcessEnds };

  // Catches every signal whose default action ends the process and that does not come from the
  // program's own faults; SIGPIPE is ignored (a closed pipe is a failed write) and SIGCHLD set
  // to its default, so that the printer can wait for its spooler.
  explicit EndingSignals(Then then = Then::kProcessGoesOn);
  // Puts back what was there before, where the process goes on; where it ends, the handlers
  // stay until it does (putting back some fifty, one call each, would be work for nothing), and
  // a signal that comes meanwhile ends nothing more. No ending signal is pending afterwards.
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  Then then_;
};

// The ending signal that has come, or 0.
int PendingEndingSignal();
// Becomes readable when an ending signal comes; -1 while there is no EndingSignals.
int EndingSignalWakeDescriptor();
// Ends the process by signal, with its default action, as if the program had never caught it.
// Returns only if that signal does not end the process.
void EndBySignal(int signal);

// Holds SIGPIPE back while it lives: a write into a pipe whose reader has gone fails with EPIPE
// instead of ending the program, and the signal it raised is taken away before it ends.
class BrokenPipeGuard {
 public:
  BrokenPipeGuard();
  ~BrokenPipeGuard();
  BrokenPipeGuard(const BrokenPipeGuard&) = delete;
  BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

 private:
  sigset_t saved_;
  bool wasBlocked_ = false;
};
