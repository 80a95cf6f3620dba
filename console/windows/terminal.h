#pragma once
// The real keyboard and screen on Windows: the standard handles. On a console keyboard it
// takes single keys without echo or line input, and on a console screen it writes UTF-8 with
// escape sequences where the console takes them; the user's modes and code page come back on
// every way out: destruction, exit(), Ctrl-C, Ctrl-Break, closing the window, logoff and
// shutdown. Pipes and files are read and written as they come, as on POSIX.

#include <cstddef>

#include "console/console_device.h"
#include "console/windows/console_input.h"
#include "console/windows/ending_signals.h"

class WindowsTerminal final : public ConsoleDevice {
 public:
  WindowsTerminal();
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  IoResult readByte(int timeoutMs, unsigned char& byte) override;
  IoResult write(std::string_view bytes) override;
  bool isInteractive() const override { return interactive_; }
  bool isSmart() const override { return screenIsConsole_; }

 private:
  IoResult readConsoleKey(int timeoutMs, unsigned char& byte);
  IoResult readPipe(int timeoutMs, unsigned char& byte);
  IoResult writeConsole(std::string_view bytes);
  // UTF-8 text to the console as UTF-16.
  IoResult writeText(std::string_view bytes);
  IoResult writeWide(const wchar_t* text, std::size_t length);
  // Without escape sequences: the clear that Console sends, done with console calls.
  IoResult clearWithoutEscapes();
  IoResult writePlainConsole(std::string_view bytes);

  // Made first and gone last: ending signals are caught for as long as the console is the
  // program's.
  EndingSignals endingSignals_;
  void* input_ = nullptr;
  void* output_ = nullptr;
  bool keyboardIsConsole_ = false;
  bool screenIsConsole_ = false;
  bool interactive_ = false;
  bool escapes_ = false;  // the console screen takes escape sequences

  ConsoleKeyTranslator keys_;
  // Bytes of keys read but not yet taken.
  char pending_[64] = {};
  std::size_t pendingStart_ = 0;
  std::size_t pendingEnd_ = 0;
  // Bytes read from a pipe or file.
  char piped_[256] = {};
  std::size_t pipedStart_ = 0;
  std::size_t pipedEnd_ = 0;
  // The start of a UTF-8 character that the last write to the console broke off.
  char carry_[4] = {};
  std::size_t carryLength_ = 0;
  // A sequence to a console without escape sequences that the last write broke off.
  char escape_[8] = {};
  std::size_t escapeLength_ = 0;
};
