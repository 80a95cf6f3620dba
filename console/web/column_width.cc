// ColumnWidth in the browser: the C library's wcwidth, which knows the widths of every
// character without a locale here.

#include "console/column_width.h"

#include <wchar.h>

int ColumnWidth(char32_t character) {
  const int width = wcwidth(static_cast<wchar_t>(character));
  if (width < 0) return 1;  // unknown to the library, yet it takes a column on the terminal
  return width > 2 ? 2 : width;
}
