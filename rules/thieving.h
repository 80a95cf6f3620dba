#pragma once
// Thieving percentages of Thieves and Monks, worked out from base values, race (Thieves only)
// and Dexterity into the record's tail for both sheets to write.

#include "character/record.h"

// All seven percentages.
void FillThiefSkills(CharacterRecord& record);
// The six Monk percentages; pick pockets, which a Monk does not have, is left alone.
void FillMonkSkills(CharacterRecord& record);
