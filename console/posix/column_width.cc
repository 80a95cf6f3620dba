// ColumnWidth on POSIX: the C library's wcwidth under the character type the run took at
// start-up (UseUtf8CharacterType).

#include "console/column_width.h"

#include <wchar.h>

int ColumnWidth(char32_t character) {
  // wchar_t holds a code point here (glibc and the BSDs: __STDC_ISO_10646__).
  const int width = wcwidth(static_cast<wchar_t>(character));
  // A character the C library does not know still takes a column on the terminal.
  if (width < 0) return 1;
  return width > 2 ? 2 : width;
}
