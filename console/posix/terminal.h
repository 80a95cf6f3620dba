#pragma once
// The real keyboard and screen: standard input and output. On a terminal keyboard it sets the
// program's mode (no echo, no line buffering, signal keys kept) and restores the user's
// settings on every way out: destruction, exit(), stop signals, and around Ctrl-Z.

#include "console/console_device.h"

class PosixTerminal final : public ConsoleDevice {
 public:
  PosixTerminal();
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  IoResult readByte(int timeoutMs, unsigned char& byte) override;
  IoResult write(std::string_view bytes) override;
  bool isInteractive() const override { return interactive_; }
  bool isSmart() const override { return smart_; }

 private:
  bool interactive_ = false;
  bool smart_ = false;
  bool inputClosed_ = false;   // standard input was not open at start
  bool outputClosed_ = false;  // standard output was not open at start
};

// The stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that has come, or 0. Blocking writes
// elsewhere (the printer) check it to give up instead of waiting on.
int PendingStopSignal();
