#pragma once
// Thieving percentages of Thieves and Monks: computed from base values, race (Thieves only)
// and Dexterity, stored in the record's tail and written as lines of the screen sheet.

#include "character/record.h"
#include "console/text_channel.h"

// All seven percentages, then the seven Thief lines.
void FillThiefSkills(CharacterRecord& record, TextChannel& screen);
// The six Monk percentages (pick pockets is left alone), then the six Monk lines.
void FillMonkSkills(CharacterRecord& record, TextChannel& screen);
