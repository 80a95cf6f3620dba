#pragma once
// The Magic-User's and Illusionist's spellbook (six different spells besides Read Magic) and
// spell points, stored in the record's tail and written as lines of the screen sheet.

#include <span>

#include "character/record.h"
#include "console/random.h"
#include "console/text_channel.h"

// Stored as spellbook entries are, so that an entry is drawn as one copy of known size.
extern const std::span<const SpellText> MagicUserSpells;
extern const std::span<const SpellText> IllusionistSpells;

// Draws six different spells from spells, stores them as spellbook entries 1 to 6 and writes
// the spellbook lines.
void DrawSpellbook(CharacterRecord& record, std::span<const SpellText> spells, TextChannel& screen,
                   Random& random);

// Sets spellPoints from intelligence (4 to 7) and writes the spell points line.
void SetSpellPoints(CharacterRecord& record, TextChannel& screen);
