#pragma once
// The real keyboard and screen on Windows: the standard handles. On a console keyboard it
// takes single keys without echo or line input, and on a console screen it writes UTF-8 with
// escape sequences where the console takes them; the user's modes and code page come back on
// every way out: destruction, exit(), Ctrl-C, Ctrl-Break, closing the window, logoff and
// shutdown. Pipes and files are read and written as they come, as on POSIX.

#include <cstddef>

#include "console/console_device.h"
#include "console/screen_sequences.h"
#include "console/windows/console_input.h"
#include "console/windows/ending_signals.h"

class WindowsTerminal final : public ConsoleDevice, private PlainScreen {
 public:
  // Whether escape sequences go to a console screen: where it takes them, or never, as on a
  // console before Windows 10 (which the tests make of any console).
  enum class Escapes { kWhereTaken, kNever };
  explicit WindowsTerminal(Escapes escapes = Escapes::kWhereTaken);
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
  // A console without escape sequences: each sequence the console writes done with console
  // calls instead.
  IoResult text(std::string_view bytes) override { return writeText(bytes); }
  IoResult cursorHome() override;
  IoResult eraseScreen() override;
  IoResult eraseBelow() override;
  IoResult cursorUp(std::size_t rows) override;
  // Blanks count cells from the cursor's place at, and keeps the cursor where it is.
  IoResult eraseFrom(short x, short y, unsigned long count);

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
  // Takes the sequences apart for a console without escape sequences.
  ScreenSequenceReader sequences_;
};
