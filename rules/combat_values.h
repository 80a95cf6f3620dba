#pragma once
// Hit points, armour class, THAC0 and damage from the final scores and the class, and the
// class's saving throws; exceptional strength for warriors with Strength 18 and spells per day
// for Clerics and Druids.

#include "character/record.h"
#include "console/random.h"

// One to three draws: the hit die (two for a Ranger or a Monk), then the exceptional strength
// if any.
void RollCombatValues(CharacterRecord& record, Random& random);
