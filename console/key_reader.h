#pragma once
// Turns keyboard bytes into keys: whatever one key sends (a UTF-8 character of several bytes,
// an arrow or function key, Alt with a key) comes out as one key, with nothing of it left for
// the next read.

#include "console/console_device.h"

namespace key {
// A key is the code point of the character it types (0 to 0x10FFFF), or one of the codes
// from kNotACharacter on. Control characters with a meaning of their own:
constexpr int kEndOfInput = 4;  // Ctrl-D
constexpr int kBackspaceCtrlH = 8;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kKillLine = 21;  // Ctrl-U
constexpr int kEscape = 27;
constexpr int kDelete = 127;  // what most terminals send for Backspace

// Keys that type no character.
constexpr int kNotACharacter = 0x110000;  // bytes that form no UTF-8 character (stray, cut short)
constexpr int kArrowUp = 0x110001;
constexpr int kArrowDown = 0x110002;
constexpr int kArrowRight = 0x110003;
constexpr int kArrowLeft = 0x110004;
constexpr int kHome = 0x110005;
constexpr int kEnd = 0x110006;
constexpr int kOtherSequence = 0x110007;  // any other escape sequence (function keys...)
// Added to a key that came at once after Escape: Alt held with it, on a terminal.
constexpr int kAlt = 0x200000;
}  // namespace key

class KeyReader {
 public:
  explicit KeyReader(ConsoleDevice& device) : device_(device) {}

  // Waits for the next key. Returns its code (see key::), or the device's status when the
  // input ends, fails, is interrupted or is resumed after a stop before a key begins.
  //
  // One key is: a UTF-8 character, known by its lead byte, on a terminal and on piped input
  // alike; on a terminal only, an escape sequence (ESC [ ... or ESC O x) or Escape followed at
  // once by one more key (Alt); else one byte. A character cut short (by the input's end, a
  // pause on a terminal, or a byte that cannot follow) is one key, kNotACharacter, and the
  // byte that could not follow begins the next key.
  IoResult readKey(int& key);

  // Takes at once the keys of plain text (printable ASCII) that have come and wait, up to the
  // first other byte, and returns how many: each is the key readKey would have given. Waits for
  // nothing; 0 where the device cannot or a byte of another key is pending.
  std::size_t skipWaitingPlainKeys();

 private:
  IoResult next(int timeoutMs, unsigned char& byte);
  int readCharacter(unsigned char lead);
  int readAfterEscape();
  int readSequence(unsigned char introducer);

  ConsoleDevice& device_;
  // A byte read while looking for the rest of a key that turned out not to belong to it; it
  // is the next key's first byte.
  int pending_ = -1;
  // After a carriage return, a line feed that follows at once belongs to the same Enter.
  bool afterCarriageReturn_ = false;
};
