// The rule of plain text, as a line read at a terminal and from a pipe keeps it: well-formed
// UTF-8 text characters only.

#include "console/plain_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

// The same rule on a terminal and on piped input: only well-formed UTF-8 text characters.
TEST(PlainText, ALineKeepsWellFormedTextCharactersOnly) {
  const std::string e = "\xc3\xa9";             // é, two bytes
  const std::string wide = "\xe7\x95\x8c";      // 界, three bytes, two columns
  const std::string acute = "\xcc\x81";         // a combining acute accent, no column
  const std::string die = "\xf0\x9f\x8e\xb2";   // a four-byte character, two columns
  const std::string bold = "\xf0\x9d\x90\x80";  // a four-byte character, one column
  struct Case {
    const char* note;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"C1 controls as raw bytes",
       "B\x9bo\x85\x80\x9f"
       "b",
       "Bob"},
      {"C1 controls encoded: U+009B is the 8-bit CSI",
       "\xc2\x9b"
       "2JB\xc2\x80o\xc2\x9f"
       "b",
       "2JBob"},
      {"U+00A0 is the first character past C1", "\xc2\xa0", "\xc2\xa0"},
      {"stray continuation bytes", "a" + std::string(22, '\x80'), "a"},
      {"overlong forms",
       "\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf"
       "ok",
       "ok"},
      {"surrogates", "\xed\xa0\x80\xed\xbf\xbfx\xed\x9f\xbf", "x\xed\x9f\xbf"},
      {"above U+10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80\xffy\xf4\x8f\xbf\xbf",
       "y\xf4\x8f\xbf\xbf"},
      {"a character cut short by a byte that cannot follow",
       "\xe2\x82"
       "Bob",
       "Bob"},
      {"a character cut short by the line end", "Bob\xe2\x82", "Bob"},
      {"two, three and four bytes kept", e + "\xe2\x82\xac" + die, e + "\xe2\x82\xac" + die},
      {"12 \"\xc3\xa9\" are all kept", Repeat(e, 12), Repeat(e, 12)},
      {"25 \"\xc3\xa9\" cut to 20, 40 bytes", Repeat(e, 25), Repeat(e, 20)},
      {"wide and combining cut at 20 code points", Repeat(wide, 5) + Repeat("e" + acute, 10),
       Repeat(wide, 5) + Repeat("e" + acute, 7) + "e"},
      {"20 four-byte characters, 80 bytes", Repeat(bold, 21), Repeat(bold, 20)},
      {"wide ones: ten fill the 20 columns", Repeat(die, 21), Repeat(die, 10)},
      {"a mark first on the line has no character to go with", acute + "Bob" + acute,
       "Bob" + acute},
      {"every bidirectional control: U+202A to U+202E, U+2066 to U+2069, U+200E, U+200F, U+061C",
       "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae"
       "B\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9o\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c"
       "b",
       "Bob"},
      {"their neighbours are text", "\xe2\x80\xa9\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b",
       "\xe2\x80\xa9\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b"},
  };
  for (const bool interactive : {true, false}) {
    for (const Case& row : cases) {
      SCOPED_TRACE(std::string(row.note) + (interactive ? ", terminal" : ", piped"));
      EXPECT_EQ(ReadLineFrom(row.typed + "\n", interactive), row.kept);
    }
  }
}

TEST(PlainText, EveryControlCharacterIsLeftOutAtATerminalAndFromAPipe) {
  // Each control character but the line ends, inside a name. At a terminal, the keys that
  // edit the line (Backspace, Ctrl-H, Ctrl-U), Ctrl-D and Escape, which begins a special
  // key's sequence, do something of their own and have tests above; from a pipe, nothing does.
  for (const bool interactive : {true, false}) {
    for (int c = 0; c < 0x80; ++c) {
      if (IsTextCharacter(static_cast<char32_t>(c)) || c == '\n' || c == '\r') continue;
      if (interactive && (c == 0x08 || c == 0x7f || c == 0x15 || c == 0x04 || c == 0x1b)) continue;
      SCOPED_TRACE(std::string(interactive ? "terminal" : "pipe") + ", byte " + std::to_string(c));
      EXPECT_EQ(ReadLineFrom(std::string("B") + static_cast<char>(c) + "ob\n", interactive), "Bob");
    }
  }
}
