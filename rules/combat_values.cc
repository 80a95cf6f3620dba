#include "rules/combat_values.h"

#include <algorithm>
#include <iterator>

namespace {

// What a class takes from its hit dice and its scores.
struct ClassCombat {
  std::int8_t hitDice;
  std::int8_t hitDieFaces;
  std::int8_t extraHitPoints;    // added to the dice: the Cavalier's 3
  bool uncappedConstitution;     // the bonus may pass the common cap
  std::int8_t scoreBonusFactor;  // times the Dexterity and Constitution tables: the
                                 // unarmoured Barbarian's two
  bool fightsBareHanded;         // the Monk: no Dexterity to armour class, no Strength to hit
};

// By CharacterClass code. The Cavalier is a warrior but its Constitution bonus is capped.
constexpr ClassCombat kClassCombat[kClassCount] = {
    {1, 8, 0, false, 1, false},   // Cleric
    {1, 8, 0, false, 1, false},   // Druid
    {1, 10, 0, true, 1, false},   // Fighter
    {2, 8, 0, true, 1, false},    // Ranger
    {1, 12, 0, true, 2, false},   // Barbarian
    {1, 10, 0, true, 1, false},   // Paladin
    {1, 10, 3, false, 1, false},  // Cavalier
    {1, 4, 0, false, 1, false},   // Magic-User
    {1, 4, 0, false, 1, false},   // Illusionist
    {1, 6, 0, false, 1, false},   // Thief
    {1, 6, 0, false, 1, false},   // Assassin
    {2, 4, 0, false, 1, true},    // Monk
};

// Constitution's hit points per hit die, by score from 2 (an Elf's roll of 3) to 19; a
// bonus above kCappedHpBonus is for the uncapped classes only.
constexpr std::int8_t kLowestConstitutionRow = 2;
constexpr std::int8_t kHighestConstitutionRow = 19;
constexpr std::int8_t kConstitutionHpBonus[] = {
    -2, -2,                     // 2, 3
    -1, -1, -1,                 // 4 to 6
    0,  0,  0,  0, 0, 0, 0, 0,  // 7 to 14
    1,  2,  3,  4, 5,           // 15 to 19
};
constexpr std::int8_t kCappedHpBonus = 2;

// Dexterity's armour-class adjustment, by score from 3 to 19; 19 is as 18.
constexpr std::int8_t kLowestDexterityRow = 3;
constexpr std::int8_t kHighestDexterityRow = 19;
constexpr std::int8_t kDexterityAcBonus[] = {
    4,  3,  2,  1,               // 3 to 6
    0,  0,  0,  0,  0, 0, 0, 0,  // 7 to 14
    -1, -2, -3, -4,              // 15 to 18
    -4,                          // 19
};
static_assert(std::size(kConstitutionHpBonus) ==
              kHighestConstitutionRow - kLowestConstitutionRow + 1);
static_assert(std::size(kDexterityAcBonus) == kHighestDexterityRow - kLowestDexterityRow + 1);

// Die results at or below kLowDieResult count as kLeastHitPoints, and so do hit points.
constexpr std::int16_t kLowDieResult = 2;
constexpr std::int16_t kLeastHitPoints = 3;
constexpr std::int16_t kUnarmouredClass = 10;
constexpr std::int16_t kBestArmourClass = -10;

struct StrengthEffect {
  std::int16_t thac0;
  std::int16_t damageBonus;
};

// By Strength from 15 (and everything below, which carries no penalty) to 19; the 18 row is
// for everyone but a warrior.
constexpr std::int8_t kLowestStrengthRow = 15;
constexpr std::int8_t kHighestStrengthRow = 19;
constexpr StrengthEffect kStrengthEffects[] = {
    {20, 0},  // 15 or less
    {20, 1},  // 16
    {19, 1},  // 17
    {19, 2},  // 18
    {17, 7},  // 19
};

constexpr std::int8_t kExceptionalStrength = 18;
constexpr int kPercentile = 100;

// A warrior's Strength 18 by percentile: the first row whose upper limit is not below it.
struct ExceptionalRow {
  std::int8_t upTo;
  StrengthEffect effect;
};
constexpr ExceptionalRow kExceptionalRows[] = {
    {50, {19, 3}}, {75, {18, 3}}, {90, {18, 4}}, {99, {18, 5}}, {100, {17, 6}},
};

StrengthEffect ExceptionalEffect(std::int8_t percentile) {
  for (const ExceptionalRow& row : kExceptionalRows) {
    if (percentile <= row.upTo) return row.effect;
  }
  return kExceptionalRows[std::size(kExceptionalRows) - 1].effect;
}

// First-level spells: a Cleric's one or a Druid's two, and one more for Wisdom 13, two for
// 14 or more (the bonus spells of higher Wisdom are of higher levels).
std::int16_t SpellsPerDay(CharacterClass characterClass, std::int8_t wisdom) {
  const int base = characterClass == CharacterClass::Druid ? 2 : 1;
  int bonus = 0;
  if (wisdom >= 14) {
    bonus = 2;
  } else if (wisdom == 13) {
    bonus = 1;
  }
  return static_cast<std::int16_t>(base + bonus);
}

// The first-level saving throws of the four class groups.
constexpr SavingThrows kPriestSaves = {10, 13, 14, 16, 15};   // Cleric, Druid
constexpr SavingThrows kWarriorSaves = {14, 15, 16, 17, 17};  // the warriors
constexpr SavingThrows kWizardSaves = {14, 13, 11, 15, 12};   // Magic-User, Illusionist
constexpr SavingThrows kRogueSaves = {13, 12, 14, 16, 15};    // Thief, Assassin, Monk

// By CharacterClass code.
constexpr const SavingThrows* kClassSaves[kClassCount] = {
    &kPriestSaves,  &kPriestSaves, &kWarriorSaves, &kWarriorSaves, &kWarriorSaves, &kWarriorSaves,
    &kWarriorSaves, &kWizardSaves, &kWizardSaves,  &kRogueSaves,   &kRogueSaves,   &kRogueSaves,
};

// The row of a table by score; a score beyond the table takes its nearest row.
template <std::size_t N>
std::int8_t ByScore(const std::int8_t (&table)[N], std::int8_t lowest, std::int8_t score) {
  const auto highest = static_cast<std::int8_t>(lowest + static_cast<int>(N) - 1);
  return table[static_cast<std::size_t>(std::clamp(score, lowest, highest) - lowest)];
}

}  // namespace

void RollCombatValues(CharacterRecord& record, Random& random) {
  const ClassCombat& combat = kClassCombat[static_cast<int>(record.characterClass)];

  const std::int8_t constitutionBonus =
      ByScore(kConstitutionHpBonus, kLowestConstitutionRow, record.constitution);
  record.hpBonus = static_cast<std::int8_t>(combat.scoreBonusFactor * constitutionBonus);
  if (record.hpBonus > kCappedHpBonus && !combat.uncappedConstitution) {
    record.hpBonus = kCappedHpBonus;
  }
  const std::int8_t dexterityBonus =
      ByScore(kDexterityAcBonus, kLowestDexterityRow, record.dexterity);
  record.acBonus = combat.fightsBareHanded
                       ? std::int8_t{0}
                       : static_cast<std::int8_t>(combat.scoreBonusFactor * dexterityBonus);

  std::int16_t dieResult = 0;
  for (int die = 0; die < combat.hitDice; ++die) {
    dieResult = static_cast<std::int16_t>(dieResult + random.RandomBelow(combat.hitDieFaces) + 1);
  }
  if (dieResult <= kLowDieResult) dieResult = kLeastHitPoints;
  // The Constitution adjustment counts once per hit die.
  record.hitPoints = static_cast<std::int16_t>(dieResult + combat.extraHitPoints +
                                               combat.hitDice * record.hpBonus);
  if (record.hitPoints <= kLowDieResult) record.hitPoints = kLeastHitPoints;

  // A positive acBonus stays as computed, but the armour class never goes above 10.
  record.armorClass = std::clamp(static_cast<std::int16_t>(kUnarmouredClass + record.acBonus),
                                 kBestArmourClass, kUnarmouredClass);

  StrengthEffect strength;
  if (record.strength == kExceptionalStrength && IsWarrior(record.characterClass)) {
    record.tail.exceptionalStrength = static_cast<std::int8_t>(random.RandomBelow(kPercentile) + 1);
    strength = ExceptionalEffect(record.tail.exceptionalStrength);
  } else if (combat.fightsBareHanded) {
    strength = kStrengthEffects[0];  // as the Strength of 15 or less that carries nothing
  } else {
    const std::int8_t row = std::clamp(record.strength, kLowestStrengthRow, kHighestStrengthRow);
    strength = kStrengthEffects[row - kLowestStrengthRow];
  }
  record.thac0 = strength.thac0;
  record.damageBonus = strength.damageBonus;

  if (record.characterClass == CharacterClass::Cleric ||
      record.characterClass == CharacterClass::Druid) {
    record.tail.spellsPerDay = SpellsPerDay(record.characterClass, record.wisdom);
  }
  record.savingThrows = *kClassSaves[static_cast<int>(record.characterClass)];
}
