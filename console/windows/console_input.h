#pragma once
// Turns the key events of a Windows console into the keyboard bytes the shared key reader
// knows from a terminal: text as UTF-8, arrows and Home/End as the escape sequences a terminal
// sends for them, Ctrl-Z then Enter as Ctrl-D (the end of input).

#include <cstddef>

// What a console key event says, in the fields of KEY_EVENT_RECORD.
struct ConsoleKeyEvent {
  bool keyDown;
  unsigned short repeatCount;
  unsigned short virtualKeyCode;
  wchar_t character;  // the UTF-16 unit it types, 0 for none
  unsigned long controlKeyState;
};

class ConsoleKeyTranslator {
 public:
  // The most bytes one event gives (a four-byte character, or an escape sequence).
  static constexpr std::size_t kMaxBytes = 4;

  // The bytes of one key press, once (the caller repeats them for repeatCount); none for a
  // release, a modifier alone, or the first half of a surrogate pair.
  std::size_t translate(const ConsoleKeyEvent& event, char (&bytes)[kMaxBytes]);

 private:
  wchar_t highSurrogate_ = 0;  // the first half of a character typed as two events
  bool afterCtrlZ_ = false;    // Ctrl-Z was the last key
};
