#pragma once
// Byte-level rules for text that reaches the screen or the printer: what counts as text, and
// how to shorten it without cutting a UTF-8 character in half.

#include <cstddef>
#include <string_view>

inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// Printable ASCII and every byte of a UTF-8 character; control characters are not text.
inline bool IsTextByte(int byte) {
  return (byte >= 0x20 && byte < 0x7f) || (byte >= 0x80 && byte <= 0xff);
}

// The length of the first max bytes of a text, shortened so that no UTF-8 character is cut.
inline std::size_t CutWithoutSplitting(const char* text, std::size_t length, std::size_t max) {
  if (length <= max) return length;
  std::size_t cut = max;
  while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
  return cut;
}

// The first `columns` characters of a text, one column per character (UTF-8 aware).
inline std::string_view FirstColumns(std::string_view text, std::size_t columns) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (IsUtf8Continuation(text[at])) continue;
    if (seen++ == columns) break;
  }
  return text.substr(0, at);
}
