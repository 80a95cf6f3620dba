/*
 * Checks how seven ability scores are rolled, shifted by race and then held to the limits of the
 * class. Expected scores travel backwards: wanted rolls become scripted die draws, the draws feed
 * RollAbilities through a ScriptedRandom, and the finished record is read back as an array for
 * comparison. The single-score tests check the dice rule first, and the table tests lean on it,
 * since their scripts put the wanted total in the three highest dice. No state is shared between
 * tests; each builds its own record and script.
 */
#include "rules/abilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Strength, Intelligence, Wisdom, Dexterity, Constitution, Charisma, Comeliness.
using Scores = std::array<int, 7>;

// The order of the fields here has to match the order given for Scores, because the tables are
// compared by position. A pair swapped here would make a correct roll look wrong.
Scores ScoresOf(const CharacterRecord& record) {
  return {record.strength,     record.intelligence, record.wisdom,    record.dexterity,
          record.constitution, record.charisma,     record.comeliness};
}

// Five draws whose best three dice add up to score (3 to 18); the two dice left over show 1,
// one of them first, so the highest dice are not always at the front.
void AppendDrawsFor(int score, std::vector<int>& draws) {
  // Taking 2 off the score leaves at least 1 for each of the other two dice. A score of 10 gives
  // first 6, then second min(6, 10 - 6 - 1) = 3 and third 1; a score of 3 gives 1, 1, 1.
  const int first = std::min(6, score - 2);
  // The 1 held back here keeps the third die from falling to 0. At 18 the cap of 6 applies to both
  // dice and leaves exactly 6 for the third; a score outside 3 to 18 would push a die off its
  // faces.
  const int second = std::min(6, score - first - 1);
  const int third = score - first - second;
  // A draw counts from 0 while a die face counts from 1, hence the minus one. For a score of 10
  // the dice 1, 6, 3, 1, 1 are stored as draws 0, 5, 2, 0, 0.
  for (int die : {1, first, second, 1, third}) draws.push_back(die - 1);
}

// Seven rolls of five dice make 35 draws, laid end to end in the order of Scores. RollAbilities
// must use them in that same order for a roll to land on its own ability.
std::vector<int> DrawsFor(const Scores& rolls) {
  std::vector<int> draws;
  for (int roll : rolls) AppendDrawsFor(roll, draws);
  return draws;
}

// Rolls a fresh record with the given rolls and returns the scores after race and class have been
// applied. The rolls are the totals before any adjustment, so each must lie from 3 to 18.
Scores Roll(Race race, CharacterClass characterClass, const Scores& rolls) {
  CharacterRecord record{};
  record.race = race;
  record.characterClass = characterClass;
  ScriptedRandom random(DrawsFor(rolls));
  RollAbilities(record, random);
  // Leftover draws would mean that a score used fewer than five dice, or that one was skipped.
  // EXPECT is needed here because the ASSERT macros return without a value and so cannot be used
  // in a function that returns Scores.
  EXPECT_EQ(random.remaining(), 0u);
  return ScoresOf(record);
}

// Feeds chosen throws to a single score. The high dice stand at the front, at the end and in
// between, so that keeping three fixed positions would fail.
TEST(RollAbilityScore, AddsTheThreeHighestOfFiveDice) {
  struct Case {
    std::array<int, 5> dice;
    int expected;
  };
  // Repeated faces count as separate dice: 5, 6, 5, 6, 1 keeps 6, 6 and one 5 for 17, and 6, 1, 1,
  // 1, 2 keeps 6, 2 and one 1 for 9.
  const Case cases[] = {
      {{6, 6, 6, 6, 6}, 18}, {{1, 1, 1, 1, 1}, 3},  {{1, 2, 3, 4, 5}, 12},
      {{4, 5, 1, 1, 1}, 10}, {{6, 1, 1, 1, 2}, 9},  {{3, 3, 3, 3, 3}, 9},
      {{1, 1, 6, 6, 6}, 18}, {{5, 6, 5, 6, 1}, 17}, {{2, 1, 1, 1, 1}, 4},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.dice));
    std::vector<int> draws;
    for (int die : row.dice) draws.push_back(die - 1);
    ScriptedRandom random(draws);
    EXPECT_EQ(RollAbilityScore(random), row.expected);
    // The parentheses matter: this is five elements of value 6, whereas braces would make the two
    // elements 5 and 6. Each bound is the number of faces asked for in one draw.
    EXPECT_EQ(random.bounds(), std::vector<int>(5, 6)) << "five six-sided dice, every time";
  }
}

TEST(RollAbilityScore, EveryThrowOfFiveDiceKeepsItsThreeHighest) {
  // All 7776 throws, against the three highest of the five sorted.
  for (int throwNumber = 0; throwNumber < 6 * 6 * 6 * 6 * 6; ++throwNumber) {
    std::vector<int> draws;
    // Reads the throw number as five base-6 digits, lowest first, so that each number gives a
    // different throw. Number 7 gives the draws 1, 1, 0, 0, 0, which are the dice 2, 2, 1, 1, 1
    // and score 5.
    for (int rest = throwNumber, die = 0; die < 5; ++die, rest /= 6) draws.push_back(rest % 6);
    std::vector<int> dice;
    for (int draw : draws) dice.push_back(draw + 1);
    // After an ascending sort the three highest dice are at positions 2, 3 and 4. The script is
    // built from the unsorted draws, so the function under test still meets them in throw order.
    std::sort(dice.begin(), dice.end());
    ScriptedRandom random(draws);
    // ASSERT ends the test at the first wrong throw; a broken rule would otherwise report
    // thousands of failures.
    ASSERT_EQ(RollAbilityScore(random), dice[2] + dice[3] + dice[4])
        << ::testing::PrintToString(draws);
  }
}

// The seven rolls differ from one another, so a score written to the wrong field shows. A Human
// Thief with Dexterity 13 is adjusted by neither race nor class, and the rolls should arrive
// unchanged.
TEST(RollAbilities, ThirtyFiveDrawsFillTheScoresInRecordOrderAndNothingElse) {
  CharacterRecord record{};
  record.name.assign("Ilsa");
  record.race = Race::Human;
  record.characterClass = CharacterClass::Thief;
  record.hitPoints = 7;
  record.weight = 175;
  record.tail.exceptionalStrength = 42;
  ScriptedRandom random(DrawsFor({10, 11, 12, 13, 14, 15, 16}));
  RollAbilities(record, random);

  EXPECT_EQ(ScoresOf(record), (Scores{10, 11, 12, 13, 14, 15, 16}));
  // Seven scores of five dice, with no further draw for race or class.
  EXPECT_EQ(random.bounds(), std::vector<int>(35, 6));
  EXPECT_EQ(record.name, "Ilsa");
  EXPECT_EQ(record.race, Race::Human);
  EXPECT_EQ(record.characterClass, CharacterClass::Thief);
  EXPECT_EQ(record.hitPoints, 7);
  EXPECT_EQ(record.weight, 175);
  EXPECT_EQ(record.tail.exceptionalStrength, 42);
}

// The rows pin the order of the two steps. An Elf Fighter who rolls Constitution 7 drops to 6 and
// is raised back to 7; with the class rule first the result would be 6. The race step may leave a
// score outside 3 to 18, and it stays there if no class limit catches it, as with the Elf Thief's
// Dexterity 19 and Constitution 2.
TEST(RollAbilities, RaceAdjustsThenClassRulesHold) {
  struct Case {
    const char* note;
    Race race;
    CharacterClass characterClass;
    Scores rolls;
    Scores expected;
  };
  // Rows come in groups around a limit: just below it, on it, or brought to it by the race
  // adjustment. For the Half-Orc Druid, Charisma 16 less 2 is 14 and is raised to 15, while 17
  // less 2 is already 15.
  const Case cases[] = {
      {"Barbarian Wisdom 17 is cut to 16, Strength and Constitution 14 raised to 15",
       Race::Human,
       CharacterClass::Barbarian,
       {14, 10, 17, 14, 14, 10, 10},
       {15, 10, 16, 14, 15, 10, 10}},
      {"Barbarian Wisdom 18 is cut to 16, other 18s stay",
       Race::Human,
       CharacterClass::Barbarian,
       {18, 10, 18, 18, 18, 10, 10},
       {18, 10, 16, 18, 18, 10, 10}},
      {"Barbarian Wisdom 16 stays, Strength and Constitution 15 stay",
       Race::Human,
       CharacterClass::Barbarian,
       {15, 10, 16, 14, 15, 10, 10},
       {15, 10, 16, 14, 15, 10, 10}},
      {"Barbarian Wisdom has no minimum",
       Race::Human,
       CharacterClass::Barbarian,
       {13, 10, 3, 5, 12, 10, 10},
       {15, 10, 3, 14, 15, 10, 10}},
      {"Half-Orc Barbarian: +1 takes Strength and Constitution 14 to the minimum of 15",
       Race::HalfOrc,
       CharacterClass::Barbarian,
       {14, 10, 10, 14, 14, 10, 10},
       {15, 10, 10, 14, 15, 8, 10}},
      {"Elf Barbarian: Constitution 15 less 1 is raised back to 15",
       Race::Elf,
       CharacterClass::Barbarian,
       {15, 10, 10, 13, 15, 10, 10},
       {15, 10, 10, 14, 15, 10, 10}},
      {"Elf Barbarian: Constitution 16 less 1 is 15",
       Race::Elf,
       CharacterClass::Barbarian,
       {15, 10, 10, 13, 16, 10, 10},
       {15, 10, 10, 14, 15, 10, 10}},
      {"Elf Dexterity 18 becomes 19, Constitution 3 becomes 2",
       Race::Elf,
       CharacterClass::Thief,
       {12, 10, 10, 18, 3, 10, 10},
       {12, 10, 10, 19, 2, 10, 10}},
      {"Fighter raises the Elf's Constitution 2 to 7",
       Race::Elf,
       CharacterClass::Fighter,
       {12, 10, 10, 10, 3, 10, 10},
       {12, 10, 10, 11, 7, 10, 10}},
      {"Fighter raises the Elf's Constitution 7 less 1 back to 7",
       Race::Elf,
       CharacterClass::Fighter,
       {12, 10, 10, 10, 7, 10, 10},
       {12, 10, 10, 11, 7, 10, 10}},
      {"Elf Fighter: Constitution 8 less 1 is 7",
       Race::Elf,
       CharacterClass::Fighter,
       {12, 10, 10, 10, 8, 10, 10},
       {12, 10, 10, 11, 7, 10, 10}},
      {"Fighter: Strength 8 is raised to 9 and Constitution 6 to 7",
       Race::Human,
       CharacterClass::Fighter,
       {8, 10, 10, 10, 6, 10, 10},
       {9, 10, 10, 10, 7, 10, 10}},
      {"Cavalier minimum undoes the Elf's Constitution penalty",
       Race::Elf,
       CharacterClass::Cavalier,
       {15, 10, 10, 18, 3, 10, 10},
       {15, 10, 10, 19, 15, 10, 10}},
      {"Halfling Strength 3 becomes 2",
       Race::Halfling,
       CharacterClass::Thief,
       {3, 10, 10, 10, 10, 10, 10},
       {2, 10, 10, 11, 10, 10, 10}},
      {"Fighter raises the Halfling's Strength to 9",
       Race::Halfling,
       CharacterClass::Fighter,
       {3, 10, 10, 10, 10, 10, 10},
       {9, 10, 10, 11, 10, 10, 10}},
      {"Half-Orc Charisma 3 becomes 1, Strength and Constitution 19",
       Race::HalfOrc,
       CharacterClass::Thief,
       {18, 10, 10, 10, 18, 3, 10},
       {19, 10, 10, 10, 19, 1, 10}},
      {"Half-Orc Assassin: +1 reaches the Strength minimum, Dexterity 11 raised to 12",
       Race::HalfOrc,
       CharacterClass::Assassin,
       {11, 10, 3, 11, 5, 4, 3},
       {12, 11, 3, 12, 6, 2, 3}},
      {"Elf Assassin: Dexterity 11 plus 1 reaches 12, Constitution 3 less 1 stays 2",
       Race::Elf,
       CharacterClass::Assassin,
       {12, 11, 10, 11, 3, 10, 10},
       {12, 11, 10, 12, 2, 10, 10}},
      {"Elf Assassin: Dexterity 10 plus 1 is raised to 12",
       Race::Elf,
       CharacterClass::Assassin,
       {12, 11, 10, 10, 10, 10, 10},
       {12, 11, 10, 12, 9, 10, 10}},
      {"Dwarf Constitution 19, Charisma 2, Cleric Wisdom 9",
       Race::Dwarf,
       CharacterClass::Cleric,
       {10, 10, 5, 10, 18, 3, 10},
       {10, 10, 9, 10, 19, 2, 10}},
      {"Magic-User Dexterity raised to 6 after the Elf's +1",
       Race::Elf,
       CharacterClass::MagicUser,
       {10, 8, 10, 4, 10, 10, 10},
       {10, 9, 10, 6, 9, 10, 10}},
      {"Magic-User Dexterity above 6 stays",
       Race::Elf,
       CharacterClass::MagicUser,
       {10, 10, 10, 6, 10, 10, 10},
       {10, 10, 10, 7, 9, 10, 10}},
      {"Paladin just below every minimum",
       Race::Human,
       CharacterClass::Paladin,
       {11, 8, 12, 18, 8, 16, 18},
       {12, 9, 13, 18, 9, 17, 18}},
      {"Monk just below every minimum",
       Race::Human,
       CharacterClass::Monk,
       {14, 3, 14, 14, 10, 3, 3},
       {15, 3, 15, 15, 11, 3, 3}},
      {"Half-Elf Ranger unadjusted, minimums where below",
       Race::HalfElf,
       CharacterClass::Ranger,
       {13, 12, 15, 10, 13, 10, 3},
       {13, 13, 15, 10, 14, 10, 3}},
      {"Half-Elf Druid: Wisdom 12 is enough",
       Race::HalfElf,
       CharacterClass::Druid,
       {3, 3, 12, 3, 3, 14, 3},
       {3, 3, 12, 3, 3, 15, 3}},
      {"Half-Elf Druid: Wisdom 11 is raised to 12",
       Race::HalfElf,
       CharacterClass::Druid,
       {3, 3, 11, 3, 3, 15, 3},
       {3, 3, 12, 3, 3, 15, 3}},
      {"Half-Orc Druid: Charisma 16 less 2 is raised back to 15",
       Race::HalfOrc,
       CharacterClass::Druid,
       {10, 10, 13, 10, 10, 16, 10},
       {11, 10, 13, 10, 11, 15, 10}},
      {"Half-Orc Druid: Charisma 17 less 2 is 15",
       Race::HalfOrc,
       CharacterClass::Druid,
       {10, 10, 13, 10, 10, 17, 10},
       {11, 10, 13, 10, 11, 15, 10}},
      {"Gnome scores change only by the class rule",
       Race::Gnome,
       CharacterClass::Cleric,
       {3, 4, 8, 17, 3, 18, 11},
       {3, 4, 9, 17, 3, 18, 11}},
      {"Gnome Thief keeps every roll",
       Race::Gnome,
       CharacterClass::Thief,
       {18, 3, 17, 9, 4, 16, 5},
       {18, 3, 17, 9, 4, 16, 5}},
  };
  for (const Case& row : cases) {
    // Names the row in a failure message, since the comparison itself prints just the two arrays.
    SCOPED_TRACE(row.note);
    EXPECT_EQ(Roll(row.race, row.characterClass, row.rolls), row.expected);
  }
}

// With a Human and a roll of 3 throughout, the result lays bare the minimums of each class. A 3 in
// a row means that the class asks for nothing higher there.
TEST(RollAbilities, LowestRollsMeetEachClassMinimum) {
  struct Case {
    CharacterClass characterClass;
    Scores expected;
  };
  const Case cases[] = {
      {CharacterClass::Cleric, {3, 3, 9, 3, 3, 3, 3}},
      {CharacterClass::Druid, {3, 3, 12, 3, 3, 15, 3}},
      {CharacterClass::Fighter, {9, 3, 3, 3, 7, 3, 3}},
      {CharacterClass::Ranger, {13, 13, 14, 3, 14, 3, 3}},
      {CharacterClass::Barbarian, {15, 3, 3, 14, 15, 3, 3}},
      {CharacterClass::Paladin, {12, 9, 13, 3, 9, 17, 3}},
      {CharacterClass::Cavalier, {15, 10, 10, 15, 15, 3, 3}},
      {CharacterClass::MagicUser, {3, 9, 3, 6, 3, 3, 3}},
      {CharacterClass::Illusionist, {3, 15, 3, 16, 3, 3, 3}},
      {CharacterClass::Thief, {3, 3, 3, 9, 3, 3, 3}},
      {CharacterClass::Assassin, {12, 11, 3, 12, 3, 3, 3}},
      {CharacterClass::Monk, {15, 3, 15, 15, 11, 3, 3}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(classDisplayName(row.characterClass));
    EXPECT_EQ(Roll(Race::Human, row.characterClass, {3, 3, 3, 3, 3, 3, 3}), row.expected);
  }
}

// The upper counterpart of the test above: class minimums must not lower a high score, and the
// Barbarian's Wisdom limit of 16 is the one cut expected.
TEST(RollAbilities, HighestRollsStayForEveryClassButBarbarianWisdom) {
  // Walks the class codes from 0 up to kClassCount, so it relies on the enumerators being numbered
  // without gaps.
  for (int code = 0; code < kClassCount; ++code) {
    const auto characterClass = static_cast<CharacterClass>(code);
    SCOPED_TRACE(classDisplayName(characterClass));
    const int wisdom = characterClass == CharacterClass::Barbarian ? 16 : 18;
    EXPECT_EQ(Roll(Race::Human, characterClass, {18, 18, 18, 18, 18, 18, 18}),
              (Scores{18, 18, wisdom, 18, 18, 18, 18}));
  }
}

}  // namespace
