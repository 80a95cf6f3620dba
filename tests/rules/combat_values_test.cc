/*
 * Drives RollCombatValues with scripted dice and compares hit points, armour class, THAC0, damage,
 * saving throws, spells per day and exceptional strength with tables of expected values. Each
 * record starts with plain scores and stale results, a case changes the one or two scores it is
 * about, and the draws follow in the order the code takes them: hit dice first, then the
 * percentile if there is one. A draw counts from 0, so a die result is the draw plus one. Most
 * cases go through Roll, which also fails when scripted draws are left over.
 */
#include "rules/combat_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Not zero, so a tail that was cleared shows up as well as one that was written to.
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

// Goes byte by byte, as the tail has fields for several kinds of class and a write to any of them
// must be noticed.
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

// The hit dice at their lowest: one draw of 0 for each die of the class.
std::vector<int> LowestDice(CharacterClass characterClass) {
  // Ranger and Monk roll two hit dice, the others one. The list holds no percentile, so it does
  // not suit a warrior with Strength 18, who draws once more.
  const bool twoDice =
      characterClass == CharacterClass::Ranger || characterClass == CharacterClass::Monk;
  return std::vector<int>(twoDice ? 2 : 1, 0);
}

TEST(RollCombatValues, ConstitutionAdjustmentCappedAtPlusTwoExceptForFourClasses) {
  // The two columns part at Constitution 17: a Fighter gets +3 there and a Magic-User stays at +2.
  // Penalties are the same for both.
  struct Case {
    int constitution;
    int uncapped;  // Fighter, Ranger, Paladin, Barbarian
    int capped;    // every other class, the Cavalier included
  };
  const Case cases[] = {
      {2, -2, -2}, {3, -2, -2}, {4, -1, -1}, {5, -1, -1}, {6, -1, -1}, {7, 0, 0},
      {8, 0, 0},   {9, 0, 0},   {10, 0, 0},  {11, 0, 0},  {12, 0, 0},  {13, 0, 0},
      {14, 0, 0},  {15, 1, 1},  {16, 2, 2},  {17, 3, 2},  {18, 4, 2},  {19, 5, 2},
  };
  for (int code = 0; code < kClassCount; ++code) {
    const auto characterClass = static_cast<CharacterClass>(code);
    if (characterClass == CharacterClass::Barbarian) continue;  // twice the table: see below
    const bool uncapped =
        characterClass == CharacterClass::Fighter || characterClass == CharacterClass::Ranger ||
        characterClass == CharacterClass::Paladin || characterClass == CharacterClass::Barbarian;
    for (const Case& row : cases) {
      SCOPED_TRACE(::testing::Message()
                   << classDisplayName(characterClass) << " Con " << row.constitution);
      CharacterRecord record = Character(characterClass);
      record.constitution = static_cast<std::int8_t>(row.constitution);
      // Only the adjustment is looked at here, so the lowest dice will do; Strength stays at 10
      // and asks for no further draw.
      Roll(record, LowestDice(characterClass));
      EXPECT_EQ(record.hpBonus, uncapped ? row.uncapped : row.capped);
    }
  }
}

TEST(RollCombatValues, DexterityGivesArmourClassAdjustment) {
  // acBonus keeps the full adjustment while armorClass stops at 10. Dexterity 3 records +4 yet
  // leaves the armour class at 10, and Dexterity 17 gives 10 - 3 = 7.
  struct Case {
    int dexterity;
    int acBonus;
    int armorClass;
  };
  const Case cases[] = {
      {3, 4, 10},  {4, 3, 10},  {5, 2, 10},  {6, 1, 10},  {7, 0, 10},  {8, 0, 10},
      {9, 0, 10},  {10, 0, 10}, {11, 0, 10}, {12, 0, 10}, {13, 0, 10}, {14, 0, 10},
      {15, -1, 9}, {16, -2, 8}, {17, -3, 7}, {18, -4, 6}, {19, -4, 6},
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
  // dieFaces lists the dice in the order they are rolled. Rows that leave out added get 0; the
  // Cavalier alone has 3.
  struct Case {
    CharacterClass characterClass;
    std::vector<int> dieFaces;
    int added = 0;  // hit points on top of the dice
  };
  const Case cases[] = {
      {CharacterClass::Cleric, {8}},       {CharacterClass::Druid, {8}},
      {CharacterClass::Fighter, {10}},     {CharacterClass::Ranger, {8, 8}},
      {CharacterClass::Barbarian, {12}},   {CharacterClass::Paladin, {10}},
      {CharacterClass::Cavalier, {10}, 3}, {CharacterClass::MagicUser, {4}},
      {CharacterClass::Illusionist, {4}},  {CharacterClass::Thief, {6}},
      {CharacterClass::Assassin, {6}},     {CharacterClass::Monk, {4, 4}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(classDisplayName(row.characterClass));
    int highest = 0;
    std::vector<int> highDraws;
    for (int faces : row.dieFaces) {
      highest += faces;
      // The highest draw of a die is its faces less one: a Ranger's two dice of 8 take 7 and 7 and
      // give 16.
      highDraws.push_back(faces - 1);
    }
    CharacterRecord record = Character(row.characterClass);
    ScriptedRandom high(highDraws);
    RollCombatValues(record, high);
    // The bounds asked for prove which dice were rolled; the total alone could come from other
    // dice.
    EXPECT_EQ(high.bounds(), row.dieFaces);
    EXPECT_EQ(record.hitPoints, highest + row.added);

    const std::vector<int> lowest(row.dieFaces.size(), 0);
    // Rolls the same record again, so the high result must be replaced and not added to. The
    // minimum applies to the sum: two dice of 1 make 2 and count 3, and a Cavalier ends with 3 + 3
    // = 6.
    Roll(record, lowest);
    EXPECT_EQ(record.hitPoints, 3 + row.added) << "a die result of 2 or less counts as 3";
  }
}

TEST(RollCombatValues, OneHitDieAndTheThreePointFloor) {
  // Two floors act one after the other. The die counts at least 3, then the adjustment is added,
  // then the total is raised to 3 again. A Cleric with Constitution 3 and a die of 1 goes 1, 3, 1,
  // 3; with a die of 6 it gets 6 - 2 = 4.
  struct Case {
    const char* note;
    CharacterClass characterClass;
    int constitution;
    int draw;
    int hitPoints;
  };
  const Case cases[] = {
      {"Magic-User die 1", CharacterClass::MagicUser, 10, 0, 3},
      {"Magic-User die 2", CharacterClass::MagicUser, 14, 1, 3},
      {"Magic-User die 2 counts 3, then Con 16", CharacterClass::MagicUser, 16, 1, 5},
      {"Illusionist die 4", CharacterClass::Illusionist, 7, 3, 4},
      {"Illusionist die 4, Con 6", CharacterClass::Illusionist, 6, 3, 3},
      {"Cleric Con 3, die 3", CharacterClass::Cleric, 3, 2, 3},
      {"Cleric Con 3, die 4", CharacterClass::Cleric, 3, 3, 3},
      {"Cleric Con 3, die 5", CharacterClass::Cleric, 3, 4, 3},
      {"Cleric Con 3, die 6", CharacterClass::Cleric, 3, 5, 4},
      {"Cleric Con 3, die 7", CharacterClass::Cleric, 3, 6, 5},
      {"Cleric Con 3, die 8", CharacterClass::Cleric, 3, 7, 6},
      {"Cleric Con 3, die 1 floored twice", CharacterClass::Cleric, 3, 0, 3},
      {"Fighter Con 2, die 10", CharacterClass::Fighter, 2, 9, 8},
      {"Thief Con 5, die 4", CharacterClass::Thief, 5, 3, 3},
      {"Thief Con 5, die 5", CharacterClass::Thief, 5, 4, 4},
      {"Barbarian die 12, Con 18 doubled", CharacterClass::Barbarian, 18, 11, 20},
      {"Cavalier die 10, 3 more, Con 19 capped", CharacterClass::Cavalier, 19, 9, 15},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    CharacterRecord record = Character(row.characterClass);
    record.constitution = static_cast<std::int8_t>(row.constitution);
    Roll(record, {row.draw});
    EXPECT_EQ(record.hitPoints, row.hitPoints);
  }
}

// Two hit dice: the sum counts 3 if it is 2 or less, and the Constitution adjustment counts
// once per die, while the record keeps the adjustment of one die.
TEST(RollCombatValues, TwoHitDiceCountTheAdjustmentTwice) {
  // first and second are die results as a player would read them, not draws. Ranger 1 and 1 with
  // Constitution 17: the sum 2 counts 3, and 3 for each die makes 9, while hpBonus stays 3. Ranger
  // 4 and 5 with Constitution 3: 9 - 4 = 5.
  struct Case {
    CharacterClass characterClass;
    int first;
    int second;
    int constitution;
    int hpBonus;
    int hitPoints;
  };
  const Case cases[] = {
      {CharacterClass::Ranger, 1, 1, 3, -2, 3},  {CharacterClass::Ranger, 1, 1, 10, 0, 3},
      {CharacterClass::Ranger, 1, 1, 17, 3, 9},  {CharacterClass::Ranger, 4, 5, 3, -2, 5},
      {CharacterClass::Ranger, 4, 5, 10, 0, 9},  {CharacterClass::Ranger, 4, 5, 17, 3, 15},
      {CharacterClass::Ranger, 8, 8, 3, -2, 12}, {CharacterClass::Ranger, 8, 8, 10, 0, 16},
      {CharacterClass::Ranger, 8, 8, 17, 3, 22}, {CharacterClass::Ranger, 8, 8, 19, 5, 26},
      {CharacterClass::Ranger, 1, 2, 10, 0, 3},  {CharacterClass::Ranger, 2, 1, 5, -1, 3},
      {CharacterClass::Monk, 1, 1, 3, -2, 3},    {CharacterClass::Monk, 1, 1, 11, 0, 3},
      {CharacterClass::Monk, 1, 1, 17, 2, 7},    {CharacterClass::Monk, 2, 3, 3, -2, 3},
      {CharacterClass::Monk, 2, 3, 11, 0, 5},    {CharacterClass::Monk, 2, 3, 17, 2, 9},
      {CharacterClass::Monk, 4, 4, 3, -2, 4},    {CharacterClass::Monk, 4, 4, 11, 0, 8},
      {CharacterClass::Monk, 4, 4, 17, 2, 12},   {CharacterClass::Monk, 4, 4, 19, 2, 12},
      {CharacterClass::Monk, 1, 2, 15, 1, 5},    {CharacterClass::Monk, 3, 1, 6, -1, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message()
                 << classDisplayName(row.characterClass) << " dice " << row.first << " and "
                 << row.second << ", Con " << row.constitution);
    CharacterRecord record = Character(row.characterClass);
    record.constitution = static_cast<std::int8_t>(row.constitution);
    // Turns die results into draws, which start at 0.
    Roll(record, {row.first - 1, row.second - 1});
    EXPECT_EQ(record.hpBonus, row.hpBonus);
    EXPECT_EQ(record.hitPoints, row.hitPoints);
  }
}

// A Monk never draws exceptional strength, so its call is its two dice of 4 and no more.
TEST(RollCombatValues, AMonkDrawsTwoDiceOfFourAndNothingElse) {
  CharacterRecord record = Character(CharacterClass::Monk);
  record.strength = 18;
  // The 77 is there to be left over: a percentile draw would consume it. That is why this test
  // does not go through Roll, which expects an empty script. Draws 2 and 1 are dice of 3 and 2,
  // hence 5 hit points.
  ScriptedRandom random({2, 1, 77});
  RollCombatValues(record, random);
  EXPECT_EQ(random.bounds(), (std::vector<int>{4, 4}));
  EXPECT_EQ(random.remaining(), 1u);
  EXPECT_EQ(record.hitPoints, 5);
  EXPECT_TRUE(TailUntouched(record));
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
  // The rows sit on both sides of each step in the percentile: 50 and 51, 75 and 76, 90 and 91, 99
  // and 100. Draw 49 is 18/50 and keeps THAC0 19, draw 50 is 18/51 and gives 18. Strength 18
  // without a percentile gives 19 and +2, and Strength 19 gives 17 and +7 to warriors and others
  // alike.
  const Case cases[] = {
      {"Strength 3", CharacterClass::Thief, 3, {0}, 20, 0},
      {"Strength 15", CharacterClass::Fighter, 15, {0}, 20, 0},
      {"Strength 16", CharacterClass::Cleric, 16, {0}, 20, 1},
      {"Strength 17 warrior", CharacterClass::Fighter, 17, {0}, 19, 1},
      {"Strength 18 Thief, no percentile", CharacterClass::Thief, 18, {0}, 19, 2},
      {"Strength 18 Monk: no Strength bonus", CharacterClass::Monk, 18, {0, 0}, 20, 0},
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
    // Without a percentile draw the field is not written and would hold the fill pattern, so it is
    // compared only for a warrior with exactly 18.
    const bool drewPercentile = IsWarrior(row.characterClass) && row.strength == 18;
    if (drewPercentile) {
      // The percentile is the last draw, whatever the number of hit dice: the Ranger's 99 after
      // two dice is stored as 100.
      EXPECT_EQ(record.tail.exceptionalStrength, row.draws.back() + 1);
    }
  }
}

// A Monk fights bare-handed: Dexterity does not better its armour class, Strength neither its
// attacks nor its damage.
TEST(RollCombatValues, AMonkTakesNothingFromDexterityOrStrength) {
  // Covers scores that would change other classes: Dexterity 3 to 6 and 15 to 19 for the armour
  // class, Strength 16 to 18 for damage or THAC0. Two draws must suffice even at Strength 18.
  for (int dexterity = 3; dexterity <= 19; ++dexterity) {
    for (int strength = 15; strength <= 18; ++strength) {
      SCOPED_TRACE(::testing::Message() << "Dex " << dexterity << ", Str " << strength);
      CharacterRecord record = Character(CharacterClass::Monk);
      record.dexterity = static_cast<std::int8_t>(dexterity);
      record.strength = static_cast<std::int8_t>(strength);
      Roll(record, {0, 0});
      EXPECT_EQ(record.acBonus, 0);
      EXPECT_EQ(record.armorClass, 10);
      EXPECT_EQ(record.thac0, 20);
      EXPECT_EQ(record.damageBonus, 0);
    }
  }
}

// The unarmoured Barbarian takes twice the Dexterity and Constitution adjustments.
TEST(RollCombatValues, ABarbarianDoublesDexterityAndConstitution) {
  struct DexterityCase {
    int dexterity;
    int acBonus;
    int armorClass;
  };
  // Twice the figures of the Thief table above: Dexterity 17 gives -3 there and -6 here, so the
  // armour class is 10 - 6 = 4. Dexterity 19 adds nothing over 18.
  const DexterityCase dexterityCases[] = {
      {14, 0, 10}, {15, -2, 8}, {16, -4, 6}, {17, -6, 4}, {18, -8, 2}, {19, -8, 2},
  };
  for (const DexterityCase& row : dexterityCases) {
    SCOPED_TRACE(::testing::Message() << "Dex " << row.dexterity);
    CharacterRecord record = Character(CharacterClass::Barbarian);
    record.dexterity = static_cast<std::int8_t>(row.dexterity);
    Roll(record, {0});
    EXPECT_EQ(record.acBonus, row.acBonus);
    EXPECT_EQ(record.armorClass, row.armorClass);
  }

  struct ConstitutionCase {
    int constitution;
    int hpBonus;
  };
  // The doubling works on the uncapped table, so Constitution 19 gives 2 x 5 = 10.
  const ConstitutionCase constitutionCases[] = {{15, 2}, {16, 4}, {17, 6}, {18, 8}, {19, 10}};
  for (const ConstitutionCase& row : constitutionCases) {
    SCOPED_TRACE(::testing::Message() << "Con " << row.constitution);
    CharacterRecord record = Character(CharacterClass::Barbarian);
    record.constitution = static_cast<std::int8_t>(row.constitution);
    Roll(record, {6});  // a die of 7
    EXPECT_EQ(record.hpBonus, row.hpBonus);
    EXPECT_EQ(record.hitPoints, 7 + row.hpBonus);
    // The same record is rolled once more. The minimum is applied before the bonus: at
    // Constitution 18 a die of 2 gives 3 + 8 = 11, not 10.
    Roll(record, {1});  // a die of 2, which counts 3
    EXPECT_EQ(record.hitPoints, 3 + row.hpBonus);
  }
}

// A Cavalier has a die of 10 (2 or less counts 3), 3 more and its capped adjustment.
TEST(RollCombatValues, ACavalierHasTheDieOfTenAndThreeMore) {
  struct Case {
    int draw;
    int constitution;
    int hitPoints;
  };
  // The 3 extra points go in before the last floor: the lowest die with Constitution 3 gives 3 + 3
  // - 2 = 4. With Constitution 19 the cap holds the bonus at 2, so a die of 10 gives 10 + 3 + 2 =
  // 15.
  const Case cases[] = {
      {0, 3, 4},  {0, 10, 6},  {0, 19, 8},   // the lowest die, which counts 3
      {4, 3, 6},  {4, 10, 8},  {4, 19, 10},  // a die of 5
      {9, 3, 11}, {9, 10, 13}, {9, 19, 15},  // a die of 10
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << "die " << row.draw + 1 << ", Con " << row.constitution);
    CharacterRecord record = Character(CharacterClass::Cavalier);
    record.constitution = static_cast<std::int8_t>(row.constitution);
    Roll(record, {row.draw});
    EXPECT_EQ(record.hitPoints, row.hitPoints);
  }
}

TEST(RollCombatValues, SavingThrowsOfTheClassGroup) {
  // The throws depend on the class alone here; the classes fall into four groups with one row of
  // numbers each.
  struct Case {
    CharacterClass characterClass;
    int saves[5];  // paralyzation, petrification, rod, breath, spell
  };
  const Case cases[] = {
      {CharacterClass::Cleric, {10, 13, 14, 16, 15}},
      {CharacterClass::Druid, {10, 13, 14, 16, 15}},
      {CharacterClass::Fighter, {14, 15, 16, 17, 17}},
      {CharacterClass::Ranger, {14, 15, 16, 17, 17}},
      {CharacterClass::Paladin, {14, 15, 16, 17, 17}},
      {CharacterClass::Cavalier, {14, 15, 16, 17, 17}},
      {CharacterClass::Barbarian, {14, 15, 16, 17, 17}},
      {CharacterClass::MagicUser, {14, 13, 11, 15, 12}},
      {CharacterClass::Illusionist, {14, 13, 11, 15, 12}},
      {CharacterClass::Thief, {13, 12, 14, 16, 15}},
      {CharacterClass::Assassin, {13, 12, 14, 16, 15}},
      {CharacterClass::Monk, {13, 12, 14, 16, 15}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(classDisplayName(row.characterClass));
    CharacterRecord record = Character(row.characterClass);
    // Overwrites the zeros from Character with a pattern that matches none of the expected
    // numbers, so a throw left unwritten fails.
    std::memset(&record.savingThrows, 0x5a, sizeof record.savingThrows);
    Roll(record, LowestDice(row.characterClass));
    const SavingThrows& s = record.savingThrows;
    // Gathered into a vector in the order of the table, so a mismatch prints all five values
    // together.
    EXPECT_EQ((std::vector<int>{s.paralyzationPoisonDeathMagic, s.petrificationPolymorph,
                                s.rodStaffWand, s.breathWeapon, s.spell}),
              std::vector<int>(std::begin(row.saves), std::end(row.saves)));
  }
}

TEST(RollCombatValues, PercentileIsTheLastDrawOutOfAHundred) {
  CharacterRecord record = Character(CharacterClass::Ranger);
  record.strength = 18;
  // Draws 7 and 6 are dice of 8 and 7, together 15; draw 62 is stored as 63.
  ScriptedRandom random({7, 6, 62});
  RollCombatValues(record, random);
  // The order of the bounds shows that the percentile comes after both hit dice. Swapping the
  // draws would shift every scripted warrior case.
  EXPECT_EQ(random.bounds(), (std::vector<int>{8, 8, 100}));
  EXPECT_EQ(record.hitPoints, 15);
  EXPECT_EQ(record.tail.exceptionalStrength, 63);
}

TEST(RollCombatValues, SpellsPerDayByWisdomForClericsAndDruids) {
  struct Case {
    int wisdom;
    int cleric;
    int druid;
  };
  // The count rises at Wisdom 13 and again at 14, then stays level up to 18. A Druid has one more
  // than a Cleric throughout.
  const Case cases[] = {
      {9, 1, 2},  {10, 1, 2}, {11, 1, 2}, {12, 1, 2}, {13, 2, 3},
      {14, 3, 4}, {15, 3, 4}, {16, 3, 4}, {17, 3, 4}, {18, 3, 4},
  };
  for (const Case& row : cases) {
    for (CharacterClass characterClass : {CharacterClass::Cleric, CharacterClass::Druid}) {
      SCOPED_TRACE(::testing::Message()
                   << classDisplayName(characterClass) << " Wis " << row.wisdom);
      CharacterRecord record = Character(characterClass);
      record.wisdom = static_cast<std::int8_t>(row.wisdom);
      Roll(record, {0});
      EXPECT_EQ(record.tail.spellsPerDay,
                characterClass == CharacterClass::Cleric ? row.cleric : row.druid);
    }
  }
}

TEST(RollCombatValues, LeavesTheTailAloneUnlessItBelongsToThisStage) {
  struct Case {
    const char* note;
    CharacterClass characterClass;
    int strength;
  };
  // Picks the near misses: Strength 18 in classes that are not warriors, and warriors with 17 or
  // 19, next to the one score that brings a percentile. Clerics and Druids are left out, since
  // their spells per day do go into the tail.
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
    Roll(record, LowestDice(row.characterClass));
    EXPECT_TRUE(TailUntouched(record));
  }
}

TEST(RollCombatValues, EveryValueIsRecomputedOnAReroll) {
  CharacterRecord record = Character(CharacterClass::Paladin);
  record.strength = 18;
  record.dexterity = 17;
  record.constitution = 18;
  // Die 10 plus 4 gives 14 hit points, Dexterity 17 gives armour class 7, and the percentile 100
  // gives THAC0 17 and damage +6.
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
  // One draw is enough now, as Strength 12 asks for no percentile. A die of 5 with no bonus gives
  // 5, and anything carried over from the first roll would show in the values below.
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
