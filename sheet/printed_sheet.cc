#include "sheet/printed_sheet.h"

void PrintCharacterSheet(CharacterRecord character, TextChannel& printer) {
  (void)character;
  (void)printer;
}
