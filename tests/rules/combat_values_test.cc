#include "rules/combat_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/test_support.h"

namespace {

constexpr unsigned char kTailFill = 0x5a;

// Plain scores (no adjustment, no bonus) and stale results from an earlier roll, so that a
// value left unwritten shows; the tail holds a known byte pattern.
CharacterRecord Character(CharacterClass characterClass) {
  CharacterRecord record{};
  record.characterClass = characterClass;
  record.race = Race::Human;
  record.strength = 10;
  record.wisdom = 10;
  record.dexterity = 10;
  record.constitution = 10;
  record.hitPoints = 99;
  record.hpBonus = 9;
  record.acBonus = -9;
  record.armorClass = -3;
  record.thac0 = 1;
  record.damageBonus = 99;
  std::memset(&record.tail, kTailFill, sizeof record.tail);
  return record;
}

bool TailUntouched(const CharacterRecord& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record.tail);
  for (std::size_t i = 0; i < sizeof record.tail; ++i) {
    if (bytes[i] != kTailFill) return false;
  }
  return true;
}

// Rolls with the given draws and checks that every one of them, and no more, was used.
void Roll(CharacterRecord& record, std::vector<int> draws) {
  ScriptedRandom random(std::move(draws));
  RollCombatValues(record, random);
  EXPECT_EQ(random.remaining(), 0u);
}

TEST(RollCombatValues, ConstitutionAdjustsHitPointsCappedBeyondPlusTwoExceptForFourClasses) {
  struct Case {
    CharacterClass characterClass;
    int constitution;
    int hpBonus;
    int hitPoints;  // with a die result of 4
  };
  const Case cases[] = {
      {CharacterClass::Cleric, 2, -4, 3},      {CharacterClass::Cleric, 3, -3, 3},
      {CharacterClass::Fighter, 4, -2, 3},     {CharacterClass::Thief, 5, -1, 3},
      {CharacterClass::Thief, 6, 0, 4},        {CharacterClass::Fighter, 14, 0, 4},
      {CharacterClass::Cleric, 15, 1, 5},      {CharacterClass::Cleric, 16, 2, 6},
      {CharacterClass::Cleric, 17, 2, 6},      {CharacterClass::Fighter, 17, 3, 7},
      {CharacterClass::Paladin, 18, 4, 8},     {CharacterClass::Cavalier, 18, 2, 6},
      {CharacterClass::Cavalier, 19, 2, 6},    {CharacterClass::Fighter, 19, 5, 9},
      {CharacterClass::Ranger, 19, 5, 9},      {CharacterClass::Barbarian, 19, 5, 9},
      {CharacterClass::Paladin, 19, 5, 9},     {CharacterClass::Cleric, 19, 2, 6},
      {CharacterClass::Druid, 18, 2, 6},       {CharacterClass::MagicUser, 19, 2, 6},
      {CharacterClass::Illusionist, 17, 2, 6}, {CharacterClass::Assassin, 18, 2, 6},
      {CharacterClass::Monk, 19, 2, 6},        {CharacterClass::Thief, 19, 2, 6},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message()
                 << classDisplayName(row.characterClass) << " Con " << row.constitution);
    CharacterRecord record = Character(row.characterClass);
    record.constitution = static_cast<std::int8_t>(row.constitution);
    // A die result of 4 for every class: a Ranger's two dice show 3 and 1.
    const bool ranger = row.characterClass == CharacterClass::Ranger;
    const std::vector<int> draws = ranger ? std::vector<int>{2, 0} : std::vector<int>{3};
    Roll(record, draws);
    EXPECT_EQ(record.hpBonus, row.hpBonus);
    EXPECT_EQ(record.hitPoints, row.hitPoints);
  }
}

TEST(RollCombatValues, DexterityGivesArmourClassAdjustment) {
  struct Case {
    int dexterity;
    int acBonus;
    int armorClass;
  };
  const Case cases[] = {
      {3, 3, 10},  {4, 2, 10},  {5, 1, 10},  {6, 0, 10},  {14, 0, 10},
      {15, -1, 9}, {16, -2, 8}, {17, -3, 7}, {18, -4, 6}, {19, -5, 5},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << "Dex " << row.dexterity);
    CharacterRecord record = Character(CharacterClass::Thief);
    record.dexterity = static_cast<std::int8_t>(row.dexterity);
    Roll(record, {0});
    EXPECT_EQ(record.acBonus, row.acBonus);
    EXPECT_EQ(record.armorClass, row.armorClass);
  }
}

TEST(RollCombatValues, HitDiceByClassWithTheDieMinimum) {
  struct Case {
    CharacterClass characterClass;
    std::vector<int> dieFaces;
  };
  const Case cases[] = {
      {CharacterClass::Cleric, {8}},      {CharacterClass::Druid, {8}},
      {CharacterClass::Fighter, {10}},    {CharacterClass::Ranger, {8, 8}},
      {CharacterClass::Barbarian, {12}},  {CharacterClass::Paladin, {10}},
      {CharacterClass::Cavalier, {10}},   {CharacterClass::MagicUser, {4}},
      {CharacterClass::Illusionist, {4}}, {CharacterClass::Thief, {6}},
      {CharacterClass::Assassin, {6}},    {CharacterClass::Monk, {4}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(classDisplayName(row.characterClass));
    int highest = 0;
    std::vector<int> highDraws;
    for (int faces : row.dieFaces) {
      highest += faces;
      highDraws.push_back(faces - 1);
    }
    CharacterRecord record = Character(row.characterClass);
    ScriptedRandom high(highDraws);
    RollCombatValues(record, high);
    EXPECT_EQ(high.bounds(), row.dieFaces);
    EXPECT_EQ(record.hitPoints, highest);

    const std::vector<int> lowest(row.dieFaces.size(), 0);
    Roll(record, lowest);
    EXPECT_EQ(record.hitPoints, 3) << "a die result of 2 or less counts as 3";
  }
}

TEST(RollCombatValues, SmallDiceAndTheThreePointFloor) {
  struct Case {
    const char* note;
    CharacterClass characterClass;
    int constitution;
    std::vector<int> draws;
    int hitPoints;
  };
  const Case cases[] = {
      {"Magic-User die 1", CharacterClass::MagicUser, 10, {0}, 3},
      {"Magic-User die 2", CharacterClass::MagicUser, 14, {1}, 3},
      {"Magic-User die 2 counts 3, then Con 16", CharacterClass::MagicUser, 16, {1}, 5},
      {"Illusionist die 3", CharacterClass::Illusionist, 6, {2}, 3},
      {"Monk die 4", CharacterClass::Monk, 10, {3}, 4},
      {"Ranger 1 and 1 make 3, not 2", CharacterClass::Ranger, 10, {0, 0}, 3},
      {"Ranger 1 and 1 count 3, then Con 17", CharacterClass::Ranger, 17, {0, 0}, 6},
      {"Ranger 1 and 2", CharacterClass::Ranger, 10, {0, 1}, 3},
      {"Ranger 2 and 2", CharacterClass::Ranger, 10, {1, 1}, 4},
      {"Ranger 8 and 8", CharacterClass::Ranger, 10, {7, 7}, 16},
      {"Ranger 8 and 8, Con 19", CharacterClass::Ranger, 19, {7, 7}, 21},
      {"Cleric Con 3, die 3", CharacterClass::Cleric, 3, {2}, 3},
      {"Cleric Con 3, die 5", CharacterClass::Cleric, 3, {4}, 3},
      {"Cleric Con 3, die 6", CharacterClass::Cleric, 3, {5}, 3},
      {"Cleric Con 3, die 7", CharacterClass::Cleric, 3, {6}, 4},
      {"Cleric Con 3, die 8", CharacterClass::Cleric, 3, {7}, 5},
      {"Cleric Con 3, die 1 floored twice", CharacterClass::Cleric, 3, {0}, 3},
      {"Fighter Con 2, die 10", CharacterClass::Fighter, 2, {9}, 6},
      {"Thief Con 5, die 4", CharacterClass::Thief, 5, {3}, 3},
      {"Barbarian die 12, Con 18", CharacterClass::Barbarian, 18, {11}, 16},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    CharacterRecord record = Character(row.characterClass);
    record.constitution = static_cast<std::int8_t>(row.constitution);
    Roll(record, row.draws);
    EXPECT_EQ(record.hitPoints, row.hitPoints);
  }
}

TEST(RollCombatValues, StrengthGivesThac0AndDamageWithExceptionalStrengthForWarriors) {
  struct Case {
    const char* note;
    CharacterClass characterClass;
    int strength;
    std::vector<int> draws;  // the hit die, then the percentile minus one if drawn
    int thac0;
    int damageBonus;
  };
  const Case cases[] = {
      {"Strength 3", CharacterClass::Thief, 3, {0}, 20, 0},
      {"Strength 15", CharacterClass::Fighter, 15, {0}, 20, 0},
      {"Strength 16", CharacterClass::Cleric, 16, {0}, 20, 1},
      {"Strength 17 warrior", CharacterClass::Fighter, 17, {0}, 19, 1},
      {"Strength 18 Thief, no percentile", CharacterClass::Thief, 18, {0}, 19, 2},
      {"Strength 18 Monk, no percentile", CharacterClass::Monk, 18, {0}, 19, 2},
      {"Strength 18 Assassin, no percentile", CharacterClass::Assassin, 18, {0}, 19, 2},
      {"Strength 19 warrior, no percentile", CharacterClass::Fighter, 19, {0}, 17, 7},
      {"Strength 19 Cleric", CharacterClass::Cleric, 19, {0}, 17, 7},
      {"Fighter 18/01", CharacterClass::Fighter, 18, {0, 0}, 19, 3},
      {"Fighter 18/50", CharacterClass::Fighter, 18, {0, 49}, 19, 3},
      {"Fighter 18/51", CharacterClass::Fighter, 18, {0, 50}, 18, 3},
      {"Paladin 18/75", CharacterClass::Paladin, 18, {0, 74}, 18, 3},
      {"Cavalier 18/76", CharacterClass::Cavalier, 18, {0, 75}, 18, 4},
      {"Barbarian 18/90", CharacterClass::Barbarian, 18, {0, 89}, 18, 4},
      {"Fighter 18/91", CharacterClass::Fighter, 18, {0, 90}, 18, 5},
      {"Fighter 18/99", CharacterClass::Fighter, 18, {0, 98}, 18, 5},
      {"Fighter 18/100", CharacterClass::Fighter, 18, {0, 99}, 17, 6},
      {"Ranger 18/100 after two dice", CharacterClass::Ranger, 18, {0, 0, 99}, 17, 6},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    CharacterRecord record = Character(row.characterClass);
    record.strength = static_cast<std::int8_t>(row.strength);
    Roll(record, row.draws);
    EXPECT_EQ(record.thac0, row.thac0);
    EXPECT_EQ(record.damageBonus, row.damageBonus);
    const bool drewPercentile = IsWarrior(row.characterClass) && row.strength == 18;
    if (drewPercentile) {
      EXPECT_EQ(record.tail.exceptionalStrength, row.draws.back() + 1);
    }
  }
}

TEST(RollCombatValues, PercentileIsTheLastDrawOutOfAHundred) {
  CharacterRecord record = Character(CharacterClass::Ranger);
  record.strength = 18;
  ScriptedRandom random({7, 6, 62});
  RollCombatValues(record, random);
  EXPECT_EQ(random.bounds(), (std::vector<int>{8, 8, 100}));
  EXPECT_EQ(record.hitPoints, 15);
  EXPECT_EQ(record.tail.exceptionalStrength, 63);
}

TEST(RollCombatValues, SpellsPerDayByWisdomForClericsAndDruids) {
  struct Case {
    CharacterClass characterClass;
    int wisdom;
    int spellsPerDay;
  };
  const Case cases[] = {
      {CharacterClass::Cleric, 9, 1},  {CharacterClass::Cleric, 14, 1},
      {CharacterClass::Cleric, 15, 2}, {CharacterClass::Cleric, 16, 3},
      {CharacterClass::Cleric, 18, 3}, {CharacterClass::Druid, 13, 1},
      {CharacterClass::Druid, 15, 2},  {CharacterClass::Druid, 17, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message()
                 << classDisplayName(row.characterClass) << " Wis " << row.wisdom);
    CharacterRecord record = Character(row.characterClass);
    record.wisdom = static_cast<std::int8_t>(row.wisdom);
    Roll(record, {0});
    EXPECT_EQ(record.tail.spellsPerDay, row.spellsPerDay);
  }
}

TEST(RollCombatValues, LeavesTheTailAloneUnlessItBelongsToThisStage) {
  struct Case {
    const char* note;
    CharacterClass characterClass;
    int strength;
  };
  const Case cases[] = {
      {"Magic-User, Strength 18", CharacterClass::MagicUser, 18},
      {"Illusionist", CharacterClass::Illusionist, 10},
      {"Thief, Strength 18", CharacterClass::Thief, 18},
      {"Monk", CharacterClass::Monk, 15},
      {"Assassin, Strength 18", CharacterClass::Assassin, 18},
      {"Fighter, Strength 17", CharacterClass::Fighter, 17},
      {"Cavalier, Strength 19", CharacterClass::Cavalier, 19},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    CharacterRecord record = Character(row.characterClass);
    record.strength = static_cast<std::int8_t>(row.strength);
    Roll(record, {0});
    EXPECT_TRUE(TailUntouched(record));
  }
}

TEST(RollCombatValues, EveryValueIsRecomputedOnAReroll) {
  CharacterRecord record = Character(CharacterClass::Paladin);
  record.strength = 18;
  record.dexterity = 17;
  record.constitution = 18;
  Roll(record, {9, 99});
  EXPECT_EQ(record.hpBonus, 4);
  EXPECT_EQ(record.acBonus, -3);
  EXPECT_EQ(record.hitPoints, 14);
  EXPECT_EQ(record.armorClass, 7);
  EXPECT_EQ(record.thac0, 17);
  EXPECT_EQ(record.damageBonus, 6);

  record.strength = 12;
  record.dexterity = 10;
  record.constitution = 10;
  Roll(record, {4});
  EXPECT_EQ(record.hpBonus, 0);
  EXPECT_EQ(record.acBonus, 0);
  EXPECT_EQ(record.hitPoints, 5);
  EXPECT_EQ(record.armorClass, 10);
  EXPECT_EQ(record.thac0, 20);
  EXPECT_EQ(record.damageBonus, 0);
  EXPECT_EQ(record.tail.exceptionalStrength, 100) << "kept, not drawn again";
}

}  // namespace
