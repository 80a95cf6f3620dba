#pragma once
// UTF-8, the program's text, to and from UTF-16, the text of the Windows API, in fixed
// buffers. What is not valid becomes U+FFFD; a character never goes out half.

#include <cstddef>
#include <string_view>

// The code point for what cannot be decoded.
inline constexpr char32_t kReplacementCharacter = 0xfffd;

// Converts UTF-16 to UTF-8, joining surrogate pairs; a lone surrogate becomes U+FFFD. Stops
// before the first character that does not fit in capacity bytes. Returns the bytes written.
std::size_t Utf16ToUtf8(const wchar_t* text, std::size_t length, char* out, std::size_t capacity);

// Converts UTF-8 to UTF-16. Bytes that form no character become one U+FFFD for each longest
// start of a character they hold (or each single byte); an incomplete character at the end of
// text is left unread when keepIncomplete is set, so that the next piece can complete it.
// Stops before the first character that does not fit in capacity units. Returns the units
// written; read tells how many bytes were used.
std::size_t Utf8ToUtf16(std::string_view text, wchar_t* out, std::size_t capacity,
                        std::size_t& read, bool keepIncomplete = false);
