/*
 * Converts text both ways one code point at a time, into buffers the caller owns. Each loop
 * decodes a character, works out its size in the other encoding and stores it only if all of it
 * fits. No terminating null is added, so callers must use the returned length.
 */
#include "console/windows/wide_text.h"

#include "console/plain_text.h"

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

std::size_t Utf16ToUtf8(const wchar_t* text, std::size_t length, char* out, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t codePoint = static_cast<char16_t>(text[i]);
    if (IsHighSurrogate(codePoint) && i + 1 < length &&
        IsLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
      const char32_t low = static_cast<char16_t>(text[++i]);
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((codePoint - 0xd800) << 10) + (low - 0xdc00);
    } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
      codePoint = kReplacementCharacter;
    }
    char bytes[kMaxCharacterBytes];
    const std::size_t size = EncodeUtf8(codePoint, bytes);
    if (written + size > capacity) break;
    for (std::size_t b = 0; b < size; ++b) out[written++] = bytes[b];
  }
  return written;
}

std::size_t Utf8ToUtf16(std::string_view text, wchar_t* out, std::size_t capacity,
                        std::size_t& read, bool keepIncomplete) {
  std::size_t written = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t codePoint = 0;
    const std::string_view rest = text.substr(at);
    const std::size_t used = DecodeUtf8(rest, codePoint);
    if (codePoint == kNotACharacter) {
      // Cut off by the end of the text, not broken: the rest may come with the next piece.
      const bool cutOff = used == rest.size() &&
                          DescribeUtf8Lead(static_cast<unsigned char>(rest[0])).following >= 0;
      // Leaving before at moves keeps the unfinished bytes out of read.
      if (cutOff && keepIncomplete) break;
      codePoint = kReplacementCharacter;
    }
    const std::size_t units = codePoint >= 0x10000 ? 2 : 1;
    // A pair with room for one unit is not begun.
    if (written + units > capacity) break;
    if (units == 2) {
      // The reverse split: 0x1F600 less 0x10000 is 0xF600, giving D83D and DE00.
      out[written++] = static_cast<wchar_t>(0xd800 + ((codePoint - 0x10000) >> 10));
      out[written++] = static_cast<wchar_t>(0xdc00 + ((codePoint - 0x10000) & 0x3ff));
    } else {
      out[written++] = static_cast<wchar_t>(codePoint);
    }
    // Moves on only once the units are stored, so a caller can resume at read without losing or
    // repeating text.
    at += used;
  }
  read = at;
  return written;
}
