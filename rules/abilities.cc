#include "rules/abilities.h"

std::int16_t RollAbilityScore(Random& random) {
  (void)random;
  return 10;
}

void RollAbilities(CharacterRecord& record, Random& random) {
  (void)record;
  (void)random;
}
