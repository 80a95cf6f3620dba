/*
 * Exercises the two converters between UTF-16 and UTF-8, which fill a caller's buffer and return
 * how many units they wrote. Malformed input turns into U+FFFD, and output stops before a
 * character that does not fit whole. Utf8ToUtf16 also reports the bytes it consumed, so that a
 * caller can carry on from there.
 */
#include "console/windows/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The capacity must not exceed the 64 units of the local buffer; a smaller one makes the converter
// run out of room.
std::string ToUtf8(const std::wstring& wide, std::size_t capacity = 64) {
  char out[64];
  return std::string(out, Utf16ToUtf8(wide.data(), wide.size(), out, capacity));
}

struct Decoded {
  std::wstring text;
  std::size_t read;
};

Decoded ToUtf16(std::string_view text, bool keepIncomplete = false, std::size_t capacity = 64) {
  wchar_t out[64];
  std::size_t read = 0;
  const std::size_t units = Utf8ToUtf16(text, out, capacity, read, keepIncomplete);
  return {std::wstring(out, units), read};
}

}  // namespace

TEST(WideText, Utf16BecomesUtf8) {
  struct Case {
    const char* note;
    std::wstring wide;
    std::string utf8;
  };
  const Case cases[] = {
      {"ASCII", L"Bob", "Bob"},
      {"two bytes", L"Zo\u00eb", "Zo\xc3\xab"},
      {"three bytes", L"\u20ac", "\xe2\x82\xac"},
      {"a surrogate pair is one character", L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
      {"a lone high surrogate",
       L"a\xd83d"
       L"b",
       "a\xef\xbf\xbd"
       "b"},
      {"a lone low surrogate", L"\xde00", "\xef\xbf\xbd"},
      {"a high surrogate at the end", L"a\xd83d", "a\xef\xbf\xbd"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.wide), c.utf8) << c.note;
}

TEST(WideText, Utf16ToUtf8NeverWritesHalfACharacter) {
  // The last letter needs two bytes and only one is left after "ab". In the next check the pair
  // needs four and three are left.
  EXPECT_EQ(ToUtf8(L"ab\u00eb", 3), "ab");
  EXPECT_EQ(ToUtf8(L"a\xd83d\xde00", 4), "a");
}

TEST(WideText, Utf8BecomesUtf16) {
  struct Case {
    const char* note;
    std::string utf8;
    std::wstring wide;
  };
  // In the malformed rows each bad byte gets its own U+FFFD: the overlong E0 80 AF gives three,
  // and F4 90 80 80 gives four.
  const Case cases[] = {
      {"ASCII", "Bob", L"Bob"},
      {"two bytes", "Zo\xc3\xab", L"Zo\u00eb"},
      {"four bytes make a surrogate pair", "\xf0\x9f\x98\x80", L"\xd83d\xde00"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       L"a\xfffd"
       L"b"},
      {"a lead byte without its continuation",
       "\xc3"
       "b",
       L"\xfffd"
       L"b"},
      {"an overlong form", "\xe0\x80\xaf", L"\xfffd\xfffd\xfffd"},
      {"an encoded surrogate", "\xed\xa0\x80", L"\xfffd\xfffd\xfffd"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", L"\xfffd\xfffd\xfffd\xfffd"},
      {"a byte that starts nothing", "\xff", L"\xfffd"},
  };
  for (const Case& c : cases) {
    const Decoded decoded = ToUtf16(c.utf8);
    EXPECT_EQ(decoded.text, c.wide) << c.note;
    // Replaced bytes count as read too, so the whole input is consumed.
    EXPECT_EQ(decoded.read, c.utf8.size()) << c.note;
  }
}

TEST(WideText, AnIncompleteCharacterAtTheEndWaitsWhenAsked) {
  // A screen write may end inside a character; its start is kept for the next write.
  const Decoded kept = ToUtf16("Zo\xc3", true);
  EXPECT_EQ(kept.text, L"Zo");
  // The count stops before C3, which tells the caller which byte to put in front of its next text.
  EXPECT_EQ(kept.read, 2u);
  const Decoded replaced = ToUtf16("Zo\xc3", false);
  EXPECT_EQ(replaced.text, L"Zo\xfffd");
  EXPECT_EQ(replaced.read, 3u);
  // A character already broken is no start of one.
  EXPECT_EQ(ToUtf16("\xe2"
                    "a",
                    true)
                .text,
            L"\xfffd"
            L"a");
}

TEST(WideText, Utf8ToUtf16StopsBeforeWhatDoesNotFit) {
  // After "a" one unit of the two is left, but the emoji needs a surrogate pair, so neither half
  // is written and the count stays at 1.
  const Decoded decoded = ToUtf16("a\xf0\x9f\x98\x80", false, 2);
  EXPECT_EQ(decoded.text, L"a");
  EXPECT_EQ(decoded.read, 1u);
}
