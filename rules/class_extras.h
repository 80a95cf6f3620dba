#pragma once
// The class extras that hang on the final scores or on chance: the spellbook and spell points
// of Magic-Users and Illusionists, the thieving percentages of Thieves and Monks. Stored in the
// record's tail, where both sheets read them.

#include "character/record.h"
#include "console/random.h"

// The last rolling stage, after the combat values. Draws only for a Magic-User or an
// Illusionist (the spellbook); every other class's tail is left as the combat values left it.
void RollClassExtras(CharacterRecord& record, Random& random);
