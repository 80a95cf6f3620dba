#pragma once
// Height and weight by race from two percentile draws (two to four draws in all).

#include "character/record.h"
#include "console/random.h"

// Writes heightFeet, heightInches and weight, and no other field.
void RollHeightAndWeight(CharacterRecord& record, Random& random);
