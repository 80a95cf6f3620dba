#pragma once
// Turns keyboard bytes into keys: a key that sends several bytes (an arrow, a function key)
// comes out as one key, with nothing of it left for the next read.

#include "console/console_device.h"

namespace key {
// Bytes that have a meaning of their own; every other byte below 256 is its own key.
constexpr int kEndOfInput = 4;  // Ctrl-D
constexpr int kBackspaceCtrlH = 8;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kKillLine = 21;  // Ctrl-U
constexpr int kEscape = 27;
constexpr int kDelete = 127;  // what most terminals send for Backspace

// Keys that are not single bytes.
constexpr int kArrowUp = 256;
constexpr int kArrowDown = 257;
constexpr int kArrowRight = 258;
constexpr int kArrowLeft = 259;
constexpr int kHome = 260;
constexpr int kEnd = 261;
constexpr int kOtherSequence = 262;  // any other escape sequence (function keys, Page keys...)
}  // namespace key

class KeyReader {
 public:
  explicit KeyReader(ConsoleDevice& device) : device_(device) {}

  // Waits for the next key. Returns its code (a byte or one of key::k...), or the device's
  // status when the input ends, fails or is interrupted before a key begins.
  IoResult readKey(int& key);

 private:
  IoResult next(int timeoutMs, unsigned char& byte);
  int readSequence(unsigned char introducer);

  ConsoleDevice& device_;
  // A byte read while looking for the rest of an escape sequence that turned out not to
  // belong to it; it is the next key's first byte.
  int pending_ = -1;
  // After a carriage return, a line feed that follows at once belongs to the same Enter.
  bool afterCarriageReturn_ = false;
};
