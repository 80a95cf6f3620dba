#include "rules/abilities.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

namespace {

constexpr int kDiceRolled = 5;
constexpr int kDiceCounted = 3;
constexpr int kDieFaces = 6;

// The scores in record order, which is also the order in which they are rolled.
constexpr std::int8_t CharacterRecord::*kScores[] = {
    &CharacterRecord::strength,   &CharacterRecord::intelligence, &CharacterRecord::wisdom,
    &CharacterRecord::dexterity,  &CharacterRecord::constitution, &CharacterRecord::charisma,
    &CharacterRecord::comeliness,
};

// Intelligence, Wisdom and Comeliness are never adjusted for race.
struct RacialAdjustment {
  std::int8_t strength;
  std::int8_t dexterity;
  std::int8_t constitution;
  std::int8_t charisma;
};

// By Race code.
constexpr RacialAdjustment kRacialAdjustments[kRaceCount] = {
    {0, 0, 1, -1},  // Dwarf
    {0, 0, 0, 0},   // Gnome
    {0, 1, -1, 0},  // Elf
    {0, 0, 0, 0},   // Half-Elf
    {-1, 1, 0, 0},  // Halfling
    {1, 0, 1, -2},  // Half-Orc
    {0, 0, 0, 0},   // Human
};

// The lowest score a class accepts in each ability but Comeliness; 0 is no rule.
struct ClassMinimums {
  std::int8_t strength;
  std::int8_t intelligence;
  std::int8_t wisdom;
  std::int8_t dexterity;
  std::int8_t constitution;
  std::int8_t charisma;
};

// By CharacterClass code.
constexpr ClassMinimums kClassMinimums[kClassCount] = {
    {0, 0, 9, 0, 0, 0},       // Cleric
    {0, 0, 12, 0, 0, 15},     // Druid
    {9, 0, 0, 0, 7, 0},       // Fighter
    {13, 13, 14, 0, 14, 0},   // Ranger
    {15, 0, 0, 14, 15, 0},    // Barbarian
    {12, 9, 13, 0, 9, 17},    // Paladin
    {15, 10, 10, 15, 15, 0},  // Cavalier
    {0, 9, 0, 6, 0, 0},       // Magic-User
    {0, 15, 0, 16, 0, 0},     // Illusionist
    {0, 0, 0, 9, 0, 0},       // Thief
    {12, 11, 0, 12, 0, 0},    // Assassin
    {15, 0, 15, 15, 11, 0},   // Monk
};

// The only upper limit among the class rules.
constexpr std::int8_t kBarbarianWisdomMaximum = 16;

// Without a branch: whether a score is raised depends on the dice.
void RaiseTo(std::int8_t& score, std::int8_t minimum) { score = std::max(score, minimum); }

// Every throw of five dice as a number in base six, the first die its lowest digit.
constexpr int kThrows = kDieFaces * kDieFaces * kDieFaces * kDieFaces * kDieFaces;

// The best three of every throw, worked out once at compile time, so that a score is one look
// without a comparison: dice are what a branch predictor cannot guess. The best three are all
// five less the two lowest.
constexpr auto kBestThree = [] {
  std::array<std::int8_t, kThrows> best{};
  for (int thrown = 0; thrown < kThrows; ++thrown) {
    int sum = 0;
    int lowest = kDieFaces;
    int secondLowest = kDieFaces;
    for (int i = 0, rest = thrown; i < kDiceRolled; ++i, rest /= kDieFaces) {
      const int die = rest % kDieFaces + 1;
      sum += die;
      secondLowest = std::min(secondLowest, std::max(lowest, die));
      lowest = std::min(lowest, die);
    }
    best[static_cast<std::size_t>(thrown)] = static_cast<std::int8_t>(sum - lowest - secondLowest);
  }
  return best;
}();
static_assert(kDiceRolled - kDiceCounted == 2, "the best three of five leave out the two lowest");

std::int8_t BestThreeOfFive(std::span<const int, kDiceRolled> draws) {
  static_assert(kDiceRolled == 5);
  const int thrown =
      (((draws[4] * kDieFaces + draws[3]) * kDieFaces + draws[2]) * kDieFaces + draws[1]) *
          kDieFaces +
      draws[0];
  return kBestThree[static_cast<std::size_t>(thrown)];
}

}  // namespace

std::int16_t RollAbilityScore(Random& random) {
  int draws[kDiceRolled];
  random.FillRandomBelow(kDieFaces, draws);
  return BestThreeOfFive(draws);
}

void RollAbilities(CharacterRecord& record, Random& random) {
  // Every die of the seven scores in one call, in the order the scores are rolled.
  constexpr std::size_t kScoreCount = std::size(kScores);
  int draws[kScoreCount][kDiceRolled];
  random.FillRandomBelow(kDieFaces, std::span(&draws[0][0], kScoreCount * kDiceRolled));
  for (std::size_t i = 0; i < kScoreCount; ++i) record.*kScores[i] = BestThreeOfFive(draws[i]);

  // Racial adjustments are unbounded: a score may leave 3..18 here.
  const RacialAdjustment& adjustment = kRacialAdjustments[static_cast<int>(record.race)];
  record.strength = static_cast<std::int8_t>(record.strength + adjustment.strength);
  record.dexterity = static_cast<std::int8_t>(record.dexterity + adjustment.dexterity);
  record.constitution = static_cast<std::int8_t>(record.constitution + adjustment.constitution);
  record.charisma = static_cast<std::int8_t>(record.charisma + adjustment.charisma);

  // Class rules come last, so a minimum undoes a racial penalty below it.
  const ClassMinimums& minimums = kClassMinimums[static_cast<int>(record.characterClass)];
  RaiseTo(record.strength, minimums.strength);
  RaiseTo(record.intelligence, minimums.intelligence);
  RaiseTo(record.wisdom, minimums.wisdom);
  RaiseTo(record.dexterity, minimums.dexterity);
  RaiseTo(record.constitution, minimums.constitution);
  RaiseTo(record.charisma, minimums.charisma);
  if (record.characterClass == CharacterClass::Barbarian &&
      record.wisdom > kBarbarianWisdomMaximum) {
    record.wisdom = kBarbarianWisdomMaximum;
  }
}
