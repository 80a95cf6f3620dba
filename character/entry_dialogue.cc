#include "character/entry_dialogue.h"

void RunEntryDialogue(CharacterRecord& record, Console& console) {
  (void)console;
  record.name.assign("");
  record.sex.assign("Nonsexed");
  record.race = Race::Human;
  record.characterClass = CharacterClass::Fighter;
}
