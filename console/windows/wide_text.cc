#include "console/windows/wide_text.h"

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// The length of the UTF-8 sequence a lead byte starts, or 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

}  // namespace

std::size_t EncodeUtf8(char32_t codePoint, char* out) {
  if (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
    codePoint = kReplacementCharacter;
  }
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xc0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3f));
    return 2;
  }
  if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xe0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3f));
    return 3;
  }
  out[0] = static_cast<char>(0xf0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3f));
  return 4;
}

std::size_t Utf16ToUtf8(const wchar_t* text, std::size_t length, char* out, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t codePoint = static_cast<char16_t>(text[i]);
    if (IsHighSurrogate(codePoint) && i + 1 < length &&
        IsLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
      const char32_t low = static_cast<char16_t>(text[++i]);
      codePoint = 0x10000 + ((codePoint - 0xd800) << 10) + (low - 0xdc00);
    }
    char bytes[4];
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
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = SequenceLength(lead);
    // A byte that starts no character, or a sequence broken off, is one U+FFFD.
    char32_t codePoint = kReplacementCharacter;
    std::size_t used = 1;
    if (size == 1) {
      codePoint = lead;
    } else if (size > 1) {
      std::size_t valid = 1;
      char32_t value = lead & (0xff >> (size + 1));
      while (valid < size && at + valid < text.size() &&
             (static_cast<unsigned char>(text[at + valid]) & 0xc0) == 0x80) {
        value = (value << 6) | (static_cast<unsigned char>(text[at + valid]) & 0x3f);
        ++valid;
      }
      if (valid < size && at + valid == text.size() && keepIncomplete) break;
      const bool overlong = (size == 3 && value < 0x800) || (size == 4 && value < 0x10000);
      const bool outside = value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff);
      if (valid == size && !overlong && !outside) {
        codePoint = value;
        used = size;
      }
    }
    const std::size_t units = codePoint >= 0x10000 ? 2 : 1;
    if (written + units > capacity) break;
    if (units == 2) {
      out[written++] = static_cast<wchar_t>(0xd800 + ((codePoint - 0x10000) >> 10));
      out[written++] = static_cast<wchar_t>(0xdc00 + ((codePoint - 0x10000) & 0x3ff));
    } else {
      out[written++] = static_cast<wchar_t>(codePoint);
    }
    at += used;
  }
  read = at;
  return written;
}
