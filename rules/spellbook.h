#pragma once
// The Magic-User's and Illusionist's spellbook (six different spells besides Read Magic) and
// spell points, worked out into the record's tail for both sheets to write.

#include <span>

#include "character/record.h"
#include "console/random.h"

// Stored as spellbook entries are, so that an entry is drawn as one copy of known size.
extern const std::span<const SpellText> MagicUserSpells;
extern const std::span<const SpellText> IllusionistSpells;

// Draws six different spells from spells and stores them as spellbook entries 1 to 6.
void DrawSpellbook(CharacterRecord& record, std::span<const SpellText> spells, Random& random);

// Sets spellPoints from intelligence: 4, raised to 5, 6 or 7 by an Intelligence of 13 to 18.
void SetSpellPoints(CharacterRecord& record);
