#pragma once
// The character on paper, from a copy of the record: computes nothing, draws nothing.
// Stops at the first line the printer refuses; the caller reads the channel's failed().

#include "character/record.h"
#include "console/text_channel.h"

void PrintCharacterSheet(CharacterRecord character, TextChannel& printer);
