// The columns of a character, against Unicode's own data (general category, East Asian
// width): the edges of the table's ranges, so that a range lost or moved fails.

#include "console/column_width.h"

#include <gtest/gtest.h>

// Many rows come in pairs on either side of an edge: U+02FF takes one column and U+0300 none,
// U+036F none and U+0370 one. A range that starts or ends one code point off breaks one row of a
// pair, so a new range needs a row at each end and one just outside. U+115F and U+1160 adjoin with
// 2 and 0, with no one-column character between them.
TEST(ColumnWidth, MarksNoneWideTwoTheRestOne) {
  struct Case {
    const char* note;
    // One whole code point, since the width is asked for one at a time and not for what is drawn
    // together: half a flag counts 1 and a skin tone 2, although a terminal may join either with
    // its neighbour.
    char32_t character;
    // 0, 1 or 2. Controls and unassigned code points expect 1 as well, so no row stands for a
    // failure.
    int columns;
  };
  const Case cases[] = {
      {"ASCII", U'a', 1},
      {"a Latin letter with its accent", U'\u00eb', 1},
      {"the soft hyphen, shown where a line breaks", U'\u00ad', 1},
      {"the last character before the combining marks", U'\u02ff', 1},
      {"the first combining mark", U'\u0300', 0},
      {"a combining acute", U'\u0301', 0},
      {"the last combining diacritical mark", U'\u036f', 0},
      {"the first letter after them", U'\u0370', 1},
      {"an enclosing mark (Me)", U'\u20dd', 0},
      {"a Devanagari vowel sign (Mn)", U'\u0941', 0},
      {"a Devanagari vowel sign that takes room (Mc)", U'\u093e', 1},
      {"an Arabic sign written before a number", U'\u0600', 1},
      {"a C1 control", U'\u0085', 1},
      {"an unassigned code point", U'\u0378', 1},
      {"a leading Hangul jamo", U'\u1100', 2},
      {"the last leading jamo", U'\u115f', 2},
      {"the first vowel jamo, which joins the leading one", U'\u1160', 0},
      {"the last final jamo", U'\u11ff', 0},
      {"the first letter after the jamo", U'\u1200', 1},
      {"a vowel jamo of the later block", U'\ud7b0', 0},
      {"a zero-width space", U'\u200b', 0},
      {"a zero-width joiner", U'\u200d', 0},
      {"a word joiner", U'\u2060', 0},
      {"the zero-width no-break space", U'\ufeff', 0},
      {"a variation selector", U'\ufe0f', 0},
      {"the first of the supplement's selectors", U'\U000e0100', 0},
      {"the last of them", U'\U000e01ef', 0},
      {"just after them", U'\U000e01f0', 1},
      {"the ideographic space (Fullwidth)", U'\u3000', 2},
      {"a CJK ideograph", U'\u4e2d', 2},
      {"the first Hangul syllable", U'\uac00', 2},
      {"the last Hangul syllable", U'\ud7a3', 2},
      {"just after the Hangul syllables", U'\ud7a4', 1},
      {"the first full-width form", U'\uff01', 2},
      {"a full-width letter", U'\uff21', 2},
      {"the last full-width form of the block", U'\uff60', 2},
      {"the first half-width form after it", U'\uff61', 1},
      {"a half-width katakana", U'\uff71', 1},
      {"a symbol drawn as emoji (Wide)", U'\u231a', 2},
      {"a symbol drawn as text unless selected (Neutral)", U'\u2764', 1},
      {"an emoji beyond the first plane", U'\U0001f600', 2},
      {"a skin tone", U'\U0001f3fb', 2},
      {"a regional indicator, half a flag", U'\U0001f1e6', 1},
      {"an ideograph of the second plane", U'\U00020000', 2},
      {"the last ideograph of the third plane", U'\U0003134a', 2},
      {"a private-use character (Ambiguous)", U'\ue000', 1},
      {"the last code point", U'\U0010ffff', 1},
  };
  // A failed comparison prints just the two widths, so the note is what tells which character was
  // wrong.
  for (const Case& c : cases) EXPECT_EQ(ColumnWidth(c.character), c.columns) << c.note;
}
