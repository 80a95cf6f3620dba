/*
 * Fills the record's tail by class, from ability scores and race that must already be final, since
 * nothing here recomputes them.
 */
#include "rules/class_extras.h"

#include "rules/spellbook.h"
#include "rules/thieving.h"

void RollClassExtras(CharacterRecord& record, Random& random) {
  switch (record.characterClass) {
    case CharacterClass::MagicUser:
      DrawSpellbook(record, MagicUserSpells, random);
      // Uses Intelligence alone and no draw, so its order after the spellbook doesn't affect the
      // random sequence.
      SetSpellPoints(record);
      return;
    case CharacterClass::Illusionist:
      DrawSpellbook(record, IllusionistSpells, random);
      SetSpellPoints(record);
      return;
    case CharacterClass::Thief:
      FillThiefSkills(record);
      return;
    case CharacterClass::Monk:
      FillMonkSkills(record);
      return;
    default:
      return;
  }
}
