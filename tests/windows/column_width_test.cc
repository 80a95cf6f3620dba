/*
 * Checks the number of screen columns that ColumnWidth gives a character against a fixed table: 0
 * for combining marks and the joiner, 2 for wide characters, 1 for the others. Some rows sit on
 * either side of a range's edge, such as U+036F with 0 and U+0370 with 1.
 */
#include "console/column_width.h"

#include <gtest/gtest.h>

TEST(WindowsColumnWidth, WideCombiningAndTheRest) {
  struct Case {
    const char* note;
    char32_t character;
    int columns;
  };
  const Case cases[] = {
      {"ASCII", U'a', 1},
      {"a Latin letter with its accent", U'\u00eb', 1},
      {"a combining accent", U'\u0301', 0},
      {"the last combining diacritical mark", U'\u036f', 0},
      {"the first letter after them", U'\u0370', 1},
      {"a zero-width joiner", U'\u200d', 0},
      {"a CJK ideograph", U'\u4e2d', 2},
      {"a Hangul syllable", U'\uac00', 2},
      {"the last Hangul syllable", U'\ud7a3', 2},
      {"just after the Hangul syllables", U'\ud7a4', 1},
      {"a full-width letter", U'\uff21', 2},
      {"a half-width katakana", U'\uff71', 1},
      {"an emoji beyond the first plane", U'\U0001f600', 2},
      {"an ideograph of the second plane", U'\U00020000', 2},
      {"a private-use character", U'\ue000', 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnWidth(c.character), c.columns) << c.note;
}
