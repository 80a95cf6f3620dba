#include "console/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(BoundedText, KeepsTheFirstCharactersAndNeverCutsOne) {
  // A text of up to four bytes is kept whole at once; a longer one is counted in characters.
  struct Case {
    const char* note;
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"as long as the bound", "abcd", "abcd"},
      {"one byte over", "abcde", "abcd"},
      {"more bytes than the bound, as many characters", "\xc3\xa9t\xc3\xa9s", "\xc3\xa9t\xc3\xa9s"},
      {"more characters than the bound, in more bytes", "\xc3\xa9t\xc3\xa9s!",
       "\xc3\xa9t\xc3\xa9s"},
      {"four-byte characters", std::string(5, 'x').replace(0, 1, "\xf0\x9f\x8e\xb2"),
       "\xf0\x9f\x8e\xb2xxx"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    BoundedText<4> text;
    text.assign("zzzz");
    text.assign(row.text);
    EXPECT_EQ(std::string(text.view()), row.kept);
  }
  // The same rule at compile time.
  static_assert([] {
    BoundedText<4> text("abcdef");
    return text == "abcd";
  }());
}
