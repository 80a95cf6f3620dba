#pragma once
// The finished character on the screen, from the record alone: computes nothing, draws nothing.

#include "character/record.h"
#include "console/console.h"

// Clears the screen and writes the sheet; leaves the cursor at the start of the line below.
void ShowCharacterSheet(const CharacterRecord& record, Console& console);
