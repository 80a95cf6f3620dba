/*
 * Keeps the first locale whose codeset reads back as UTF-8, since setlocale can succeed with
 * another one; "C" is the last resort.
 */
#include "console/posix/character_type.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {

bool CharacterTypeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

void UseUtf8CharacterType() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && CharacterTypeIsUtf8()) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CharacterTypeIsUtf8()) return;
  std::setlocale(LC_CTYPE, "C");
}
