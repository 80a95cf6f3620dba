#include "console/windows/console_input.h"

#include "console/key_reader.h"
#include "console/windows/wide_text.h"

namespace {

// The virtual-key codes of the keys that have a meaning here (winuser.h).
enum : unsigned short {
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkPause = 0x13,
  kVkCapital = 0x14,
  kVkEscape = 0x1b,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkLeftWindows = 0x5b,
  kVkRightWindows = 0x5c,
  kVkApps = 0x5d,
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkLeftShift = 0xa0,  // up to 0xa5, the left and right Shift, Ctrl and Alt
  kVkRightMenu = 0xa5,
};

constexpr char kCtrlZ = 26;

// Keys that only change what other keys do.
bool IsModifierOnly(unsigned short code) {
  return code == kVkShift || code == kVkControl || code == kVkMenu || code == kVkPause ||
         code == kVkCapital || code == kVkLeftWindows || code == kVkRightWindows ||
         code == kVkApps || code == kVkNumLock || code == kVkScroll ||
         (code >= kVkLeftShift && code <= kVkRightMenu);
}

std::size_t Sequence(const char* text, char (&bytes)[ConsoleKeyTranslator::kMaxBytes]) {
  std::size_t size = 0;
  while (text[size] != '\0') {
    bytes[size] = text[size];
    ++size;
  }
  return size;
}

}  // namespace

std::size_t ConsoleKeyTranslator::translate(const ConsoleKeyEvent& event,
                                            char (&bytes)[kMaxBytes]) {
  if (!event.keyDown) return 0;
  const auto unit = static_cast<char16_t>(event.character);
  if (unit == 0) {
    if (IsModifierOnly(event.virtualKeyCode)) return 0;
    afterCtrlZ_ = false;
    highSurrogate_ = 0;
    switch (event.virtualKeyCode) {
      case kVkUp:
        return Sequence("\x1b[A", bytes);
      case kVkDown:
        return Sequence("\x1b[B", bytes);
      case kVkRight:
        return Sequence("\x1b[C", bytes);
      case kVkLeft:
        return Sequence("\x1b[D", bytes);
      case kVkHome:
        return Sequence("\x1b[H", bytes);
      case kVkEnd:
        return Sequence("\x1b[F", bytes);
      case kVkEscape:
        return Sequence("\x1b", bytes);
      default:
        return Sequence("\x1b[1~", bytes);  // a function key, Page Up, Insert...: some key
    }
  }

  if (unit >= 0xd800 && unit <= 0xdbff) {
    highSurrogate_ = event.character;
    afterCtrlZ_ = false;
    return 0;
  }
  wchar_t units[2] = {highSurrogate_, event.character};
  const bool paired = highSurrogate_ != 0;
  highSurrogate_ = 0;
  if (paired) return Utf16ToUtf8(units, 2, bytes, kMaxBytes);

  // Ctrl-Z then Enter is how a Windows console ends its input; Ctrl-Z alone is no key yet.
  if (unit == kCtrlZ) {
    afterCtrlZ_ = true;
    return 0;
  }
  if (afterCtrlZ_) {
    afterCtrlZ_ = false;
    if (unit == key::kCarriageReturn || unit == key::kLineFeed) {
      bytes[0] = static_cast<char>(key::kEndOfInput);
      return 1;
    }
  }
  return Utf16ToUtf8(&units[1], 1, bytes, kMaxBytes);
}
