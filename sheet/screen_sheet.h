#pragma once
// The finished character on the screen. Writing the class block also fills the record's tail:
// the spellbook and spell points, or the thieving percentages, which the printed sheet reads.

#include "character/record.h"
#include "console/console.h"
#include "console/random.h"

// Clears the screen and writes the sheet; leaves the cursor at the start of the line below.
void ShowCharacterSheet(CharacterRecord& record, Console& console, Random& random);
