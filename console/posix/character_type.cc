#include "console/posix/character_type.h"

#include <langinfo.h>
#include <wchar.h>

#include <clocale>
#include <cstring>

#include "console/column_width.h"
#include "console/plain_text.h"

namespace {

bool CharacterTypeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

void UseUtf8CharacterType() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && CharacterTypeIsUtf8()) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CharacterTypeIsUtf8()) return;
  std::setlocale(LC_CTYPE, "C");
}

int ColumnWidth(char32_t character) {
  // Printable ASCII takes one column in every UTF-8 character type: no call needed.
  if (character < 0x80 && IsPlainByte(static_cast<unsigned char>(character))) return 1;
  // wchar_t holds a code point here (glibc and the BSDs: __STDC_ISO_10646__).
  const int width = wcwidth(static_cast<wchar_t>(character));
  // A character the C library does not know still takes a column on the terminal.
  if (width < 0) return 1;
  return width > 2 ? 2 : width;
}
