#pragma once
// What counts as text on the screen and the printer, in one place: well-formed UTF-8 without
// control characters. Everything that comes from outside (typed keys, what another program
// says) passes these rules before it is shown or printed, so none of it can act on a terminal
// or a printer as a control sequence.

#include <cstddef>
#include <string_view>

// A code point that no character has: what the decoder gives for bytes that form none.
inline constexpr char32_t kNotACharacter = 0x110000;

// The longest UTF-8 character, in bytes.
inline constexpr std::size_t kMaxCharacterBytes = 4;

inline constexpr bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// What a lead byte promises: how many continuation bytes follow, and the range the first of
// them must lie in (the others lie in 80..BF). The narrow ranges rule out overlong forms,
// surrogates and code points above U+10FFFF. `following` is -1 for a byte that begins no
// character (a continuation byte, C0, C1, F5..FF).
struct Utf8Lead {
  int following;
  unsigned char low;
  unsigned char high;
};

inline constexpr Utf8Lead DescribeUtf8Lead(unsigned char lead) {
  if (lead < 0x80) return {0, 0, 0};
  if (lead >= 0xc2 && lead <= 0xdf) return {1, 0x80, 0xbf};
  if (lead == 0xe0) return {2, 0xa0, 0xbf};
  if (lead == 0xed) return {2, 0x80, 0x9f};
  if (lead >= 0xe1 && lead <= 0xef) return {2, 0x80, 0xbf};
  if (lead == 0xf0) return {3, 0x90, 0xbf};
  if (lead >= 0xf1 && lead <= 0xf3) return {3, 0x80, 0xbf};
  if (lead == 0xf4) return {3, 0x80, 0x8f};
  return {-1, 0, 0};
}

// The value bits a lead byte carries for a character of `following` continuation bytes.
inline constexpr char32_t Utf8LeadBits(unsigned char lead, int following) {
  constexpr unsigned char kMasks[] = {0x7f, 0x1f, 0x0f, 0x07};
  return lead & kMasks[following];
}

// The bidirectional controls: marks, embeddings, overrides and isolates. Where a terminal or a
// printer applies them they reorder the text around them, so that a name could make the rest
// of its line read otherwise.
inline constexpr bool IsBidirectionalControl(char32_t c) {
  return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e ||
         c == 0x200f || c == 0x061c;
}

// C0 controls, DEL and C1 controls (U+0080 to U+009F) are not text, and neither are the
// bidirectional controls or a code point that is no character (surrogates, above U+10FFFF).
inline constexpr bool IsTextCharacter(char32_t c) {
  if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
  if (c >= 0xd800 && c <= 0xdfff) return false;
  if (IsBidirectionalControl(c)) return false;
  return c <= 0x10ffff;
}

// A byte that is a text character by itself: printable ASCII, the blank included.
inline constexpr bool IsPlainByte(unsigned char byte) { return byte >= 0x20 && byte < 0x7f; }

// Decodes the character at the start of a non-empty text and returns how many bytes it takes.
// Bytes that form no well-formed character give kNotACharacter: the longest start of a
// character that the text holds, or else a single byte.
inline constexpr std::size_t DecodeUtf8(std::string_view text, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const Utf8Lead shape = DescribeUtf8Lead(lead);
  character = kNotACharacter;
  if (shape.following < 0) return 1;
  char32_t value = Utf8LeadBits(lead, shape.following);
  std::size_t used = 1;
  for (int i = 0; i < shape.following; ++i, ++used) {
    if (used == text.size()) return used;
    const auto next = static_cast<unsigned char>(text[used]);
    const unsigned char low = i == 0 ? shape.low : 0x80;
    const unsigned char high = i == 0 ? shape.high : 0xbf;
    if (next < low || next > high) return used;
    value = (value << 6) | (next & 0x3f);
  }
  character = value;
  return used;
}

// Writes a character (a valid code point) as UTF-8 and returns its length, 1 to 4.
inline constexpr std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  std::size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  constexpr unsigned char kLeads[] = {0, 0, 0xc0, 0xe0, 0xf0};
  for (std::size_t i = length - 1; i > 0; --i, c >>= 6) {
    out[i] = static_cast<char>(0x80 | (c & 0x3f));
  }
  out[0] = static_cast<char>(kLeads[length] | c);
  return length;
}

// Copies the text characters of text into out, which holds capacity bytes, dropping every
// control character and every byte that belongs to no well-formed character. Only whole
// characters are copied. Returns the bytes written.
inline constexpr std::size_t CopyPlainText(std::string_view text, char* out, std::size_t capacity) {
  std::size_t written = 0;
  while (!text.empty()) {
    char32_t character = 0;
    const std::size_t used = DecodeUtf8(text, character);
    if (IsTextCharacter(character)) {
      if (capacity - written < used) break;
      for (std::size_t i = 0; i < used; ++i) out[written++] = text[i];
    }
    text.remove_prefix(used);
  }
  return written;
}

// The length of the first max bytes of a text, shortened so that no UTF-8 character is cut.
inline constexpr std::size_t CutWithoutSplitting(const char* text, std::size_t length,
                                                 std::size_t max) {
  if (length <= max) return length;
  std::size_t cut = max;
  while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
  return cut;
}

// The length in bytes of the first maxCharacters characters of a UTF-8 text, never more than
// maxBytes and never ending inside a character.
inline constexpr std::size_t FirstCharactersLength(std::string_view text, std::size_t maxCharacters,
                                                   std::size_t maxBytes) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (IsUtf8Continuation(text[at])) continue;
    if (seen++ == maxCharacters) break;
  }
  return CutWithoutSplitting(text.data(), at, maxBytes);
}

// The number of characters of a UTF-8 text.
inline constexpr std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += IsUtf8Continuation(c) ? 0u : 1u;
  return count;
}
