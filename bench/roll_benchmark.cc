// How long one roll takes: the three rolling stages and the screen sheet, as the roll loop
// runs them for every re-roll. Kept out of the unit tests; run it by hand.

#include <benchmark/benchmark.h>

#include "character/record.h"
#include "rules/abilities.h"
#include "rules/combat_values.h"
#include "rules/height_weight.h"
#include "sheet/screen_sheet.h"
#include "tests/support/test_support.h"

namespace {

void RollAndShow(benchmark::State& state) {
  const auto characterClass = static_cast<CharacterClass>(state.range(0));
  FakeConsoleDevice device(/*interactive=*/false, /*smart=*/true);
  Console console(device);
  LinearCongruentialRandom random(1);
  CharacterRecord record{};
  record.name.assign("Benchmark");
  record.sex.assign("Male");
  record.race = Race::Human;
  record.characterClass = characterClass;
  for (auto _ : state) {
    RollAbilities(record, random);
    RollHeightAndWeight(record, random);
    RollCombatValues(record, random);
    ShowCharacterSheet(record, console, random);
    device.clearOutput();
  }
  state.SetLabel(std::string(classDisplayName(characterClass)));
}

BENCHMARK(RollAndShow)
    ->Arg(static_cast<int>(CharacterClass::Fighter))
    ->Arg(static_cast<int>(CharacterClass::MagicUser))
    ->Arg(static_cast<int>(CharacterClass::Monk));

}  // namespace

BENCHMARK_MAIN();
