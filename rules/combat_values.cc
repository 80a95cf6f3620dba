#include "rules/combat_values.h"

void RollCombatValues(CharacterRecord& record, Random& random) {
  (void)record;
  (void)random;
}
