// ColumnWidth on POSIX: the C library's wcwidth under the character type the run took at
// start-up (UseUtf8CharacterType).

#include "console/column_width.h"

#include <wchar.h>

#include "console/plain_text.h"

int ColumnWidth(char32_t character) {
  // Printable ASCII takes one column in every UTF-8 character type: no call needed.
  if (character < 0x80 && IsPlainByte(static_cast<unsigned char>(character))) return 1;
  // wchar_t holds a code point here (glibc and the BSDs: __STDC_ISO_10646__).
  const int width = wcwidth(static_cast<wchar_t>(character));
  // A character the C library does not know still takes a column on the terminal.
  if (width < 0) return 1;
  return width > 2 ? 2 : width;
}
