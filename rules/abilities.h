#pragma once
// The seven ability scores: best three of five dice, adjusted by race, then held to the
// class's requirements. Consumes exactly 35 draws.

#include <cstdint>

#include "character/record.h"
#include "console/random.h"

// Five six-sided dice, the three highest added: 3 to 18. Exactly five draws.
std::int16_t RollAbilityScore(Random& random);

// Writes the seven scores (1 to 19 afterwards) and no other field.
void RollAbilities(CharacterRecord& record, Random& random);
