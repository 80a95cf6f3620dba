#pragma once
// The real keyboard and screen: standard input and output. On a terminal keyboard it sets the
// program's mode (no echo, no line buffering, signal keys kept) and restores the user's
// settings on every way out: destruction, exit(), ending signals, and around Ctrl-Z.
//
// One per process: the terminal's settings and the signal handlers belong to the process, and
// the handlers that restore the settings reach them through the file's own state.

#include <unistd.h>

#include "console/console_device.h"
#include "console/posix/ending_signals.h"
#include "console/posix/input_buffer.h"

// The time the process has spent suspended by Ctrl-Z so far, in nanoseconds of the monotonic
// clock, as the terminal's handler measured it around each stop.
long long SuspendedNanoseconds();

class PosixTerminal final : public ConsoleDevice {
 public:
  // then: what follows the terminal, for its signal handlers (EndingSignals).
  explicit PosixTerminal(EndingSignals::Then then = EndingSignals::Then::kProcessGoesOn);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  IoResult readByte(int timeoutMs, unsigned char& byte) override;
  IoResult write(std::string_view bytes) override;
  bool isInteractive() const override { return interactive_; }
  bool isSmart() const override { return smart_; }
  int columns() const override;
  bool inputWaiting() const override { return input_.waiting(); }
  std::size_t skipWaitingPlainBytes() override { return input_.skipPlainBytes(); }
  bool takeIfNext(unsigned char byte) override { return input_.takeIfNext(byte); }

  // Gives the keyboard back in the user's settings now, for good.
  void restoreUserSettings();
  // Where standard input is a regular file, leaves its offset just past the last byte used,
  // so that the next reader gets the rest. The destructor does so too.
  void giveBackUnusedInput() { input_.giveBack(); }

 private:
  // Which standard descriptors were closed at start; closed ones are then filled with
  // /dev/null, before anything else is opened, so that nothing else can take their numbers.
  struct StandardDescriptors {
    StandardDescriptors();
    bool inputClosed = false;
    bool outputClosed = false;
  };

  StandardDescriptors standard_;  // first: the signals' wake pipe must not take 0, 1 or 2
  EndingSignals signals_;
  InputBuffer input_{STDIN_FILENO};
  bool interactive_ = false;
  bool smart_ = false;
};
