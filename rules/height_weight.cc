#include "rules/height_weight.h"

void RollHeightAndWeight(CharacterRecord& record, Random& random) {
  (void)record;
  (void)random;
}
