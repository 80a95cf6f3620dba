#pragma once
// Every escape sequence the console writes to a smart screen, in one list, and the reader that
// takes them apart again for a console screen that does not understand them (a Windows console
// that refuses virtual-terminal processing) and does each with its own calls instead.

#include <cstddef>
#include <string_view>

#include "console/console_device.h"

namespace screen_sequence {

inline constexpr std::string_view kCursorHome = "\x1b[H";    // cursor to the top-left corner
inline constexpr std::string_view kEraseScreen = "\x1b[2J";  // blank the whole screen
inline constexpr std::string_view kEraseBelow = "\x1b[J";    // blank from the cursor to the end
inline constexpr std::string_view kCursorUp = "\x1b[%A";     // the cursor % rows up, % a number

// The plain control characters of the echo, which every console screen does itself: back one
// column (erasing is back, blank, back), to the start of the cursor's row, and a new row.
inline constexpr char kCursorBack = '\b';
inline constexpr std::string_view kRowStart = "\r";
inline constexpr std::string_view kNewRow = "\r\n";

}  // namespace screen_sequence

// A screen without escape sequences: text (with the plain control characters above) and one
// call for each sequence of the list.
class PlainScreen {
 public:
  virtual ~PlainScreen() = default;
  // Bytes without an escape character.
  virtual IoResult text(std::string_view bytes) = 0;
  virtual IoResult cursorHome() = 0;
  virtual IoResult eraseScreen() = 0;
  virtual IoResult eraseBelow() = 0;
  virtual IoResult cursorUp(std::size_t rows) = 0;
};

// Turns the console's bytes into the calls of a PlainScreen. A sequence may be split between
// writes; one not in the list is dropped whole, so no escape byte ever reaches the text.
class ScreenSequenceReader {
 public:
  IoResult write(std::string_view bytes, PlainScreen& screen);

 private:
  enum class State { kText, kEscape, kParameter };
  IoResult finish(char final, PlainScreen& screen) const;

  State state_ = State::kText;
  std::size_t parameter_ = 0;
  bool hasParameter_ = false;
};
