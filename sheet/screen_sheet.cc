#include "sheet/screen_sheet.h"

void ShowCharacterSheet(CharacterRecord& record, Console& console, Random& random) {
  (void)record;
  (void)random;
  console.clearScreen();
}
