/*
 * Feeds scripted draws to RollHeightAndWeight, so that each result and each bound it asks for is
 * known beforehand. The draws follow a fixed order: height percentile, weight percentile, then an
 * amount for height if that percentile lies in an outer band, then one for weight on the same
 * condition. Roll collects the written fields and the bounds, and the tables check them for band
 * limits, extreme values and the split into feet. A change in the order or number of draws fails
 * here even when the measurements still look plausible.
 */
#include "rules/height_weight.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_support.h"

namespace {

struct Result {
  int feet;
  int inches;
  int weight;
  std::vector<int> bounds;  // the n of every draw, in order
};

// The record holds nothing but the race, so no other field can supply a result. A draw left over
// means that a band the row expected was not entered. That check is an EXPECT because gtest's
// ASSERT macros need a function returning void.
Result Roll(Race race, std::vector<int> draws) {
  CharacterRecord record{};
  record.race = race;
  ScriptedRandom random(std::move(draws));
  RollHeightAndWeight(record, random);
  EXPECT_EQ(random.remaining(), 0u);
  return {record.heightFeet, record.heightInches, record.weight, random.bounds()};
}

// The total is compared in inches, and the inches field is then held to 0 to 11. Without those
// limits 5 feet 12 inches would pass as 72.
void ExpectHeightAndWeight(const Result& result, int inches, int pounds) {
  EXPECT_EQ(result.feet * 12 + result.inches, inches);
  EXPECT_GE(result.inches, 0);
  EXPECT_LE(result.inches, 11);
  EXPECT_EQ(result.weight, pounds);
}

TEST(RollHeightAndWeight, HumanBandEdges) {
  struct Case {
    const char* note;
    std::vector<int> draws;  // p, q, then the amounts of the outer bands
    int inches;
    int pounds;
    std::vector<int> bounds;
  };
  // An outer band draws an amount from 0 to n - 1 and moves the base by it. With p 20 and amount 7
  // the height is 72 - 7 = 65; with q 76 and amount 11 the weight is 175 + 11 = 186.
  const Case cases[] = {
      {"p 20 is short", {20, 50, 7}, 65, 175, {100, 100, 8}},
      {"p 20 short band can give the base", {20, 50, 0}, 72, 175, {100, 100, 8}},
      {"p 21 is exactly 72, no draw", {21, 50}, 72, 175, {100, 100}},
      {"p 79 is exactly 72, no draw", {79, 50}, 72, 175, {100, 100}},
      {"p 80 is tall", {80, 50, 11}, 83, 175, {100, 100, 12}},
      {"q 20 is light", {50, 20, 19}, 72, 156, {100, 100, 20}},
      {"q 21 is the base", {50, 21}, 72, 175, {100, 100}},
      {"q 75 is the base", {50, 75}, 72, 175, {100, 100}},
      {"q 76 is heavy", {50, 76, 11}, 72, 186, {100, 100, 12}},
      {"both outer: height amount before weight amount", {0, 99, 3, 5}, 69, 180, {100, 100, 8, 12}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    const Result result = Roll(Race::Human, row.draws);
    ExpectHeightAndWeight(result, row.inches, row.pounds);
    EXPECT_EQ(result.bounds, row.bounds);
  }
}

TEST(RollHeightAndWeight, SplitsInchesIntoFeet) {
  struct Case {
    const char* note;
    Race race;
    std::vector<int> draws;
    int feet;
    int inches;
  };
  const Case cases[] = {
      {"83 inches", Race::Human, {99, 50, 11}, 6, 11},
      {"34 inches", Race::Halfling, {0, 50, 2}, 2, 10},
      {"36 inches", Race::Halfling, {50, 50}, 3, 0},
      {"72 inches", Race::Human, {50, 50}, 6, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    const Result result = Roll(row.race, row.draws);
    EXPECT_EQ(result.feet, row.feet);
    EXPECT_EQ(result.inches, row.inches);
  }
}

// Per race: the middle values, and the extremes of the outer bands reached with the largest
// amount drawn.
TEST(RollHeightAndWeight, EveryRaceSpansItsRanges) {
  struct Case {
    Race race;
    int middleInches, shortest, tallest;
    int middlePounds, lightest, heaviest;
    int shortAmount, tallAmount, lightAmount, heavyAmount;
  };
  // The four amounts are the n of the draw, so the furthest value lies n - 1 from the middle. For
  // the Dwarf that gives 48 - 3 = 45 and 48 + 5 = 53 inches, and 150 - 15 = 135 and 150 + 23 = 173
  // pounds.
  const Case cases[] = {
      {Race::Dwarf, 48, 45, 53, 150, 135, 173, 4, 6, 16, 24},
      {Race::Gnome, 42, 40, 44, 80, 73, 91, 3, 3, 8, 12},
      {Race::Elf, 60, 57, 65, 100, 90, 119, 4, 6, 11, 20},
      {Race::HalfElf, 66, 61, 71, 130, 111, 149, 6, 6, 20, 20},
      {Race::Halfling, 36, 34, 41, 60, 53, 67, 3, 6, 8, 8},
      {Race::HalfOrc, 66, 63, 69, 150, 135, 189, 4, 4, 16, 40},
      {Race::Human, 72, 65, 83, 175, 156, 186, 8, 12, 20, 12},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(raceAdjective(row.race));
    const Result middle = Roll(row.race, {50, 50});
    ExpectHeightAndWeight(middle, row.middleInches, row.middlePounds);
    EXPECT_EQ(middle.bounds, (std::vector<int>{100, 100})) << "both middle: two draws";

    const Result low = Roll(row.race, {0, 0, row.shortAmount - 1, row.lightAmount - 1});
    ExpectHeightAndWeight(low, row.shortest, row.lightest);
    EXPECT_EQ(low.bounds, (std::vector<int>{100, 100, row.shortAmount, row.lightAmount}));

    const Result high = Roll(row.race, {99, 99, row.tallAmount - 1, row.heavyAmount - 1});
    ExpectHeightAndWeight(high, row.tallest, row.heaviest);
    EXPECT_EQ(high.bounds, (std::vector<int>{100, 100, row.tallAmount, row.heavyAmount}));
  }
}

// Each band limit and its neighbour in the middle: an outer band shows as a third draw.
TEST(RollHeightAndWeight, EveryRaceBandLimits) {
  struct Case {
    Race race;
    int shortUpTo, tallFrom, lightUpTo, heavyFrom;
  };
  const Case cases[] = {
      {Race::Dwarf, 10, 91, 20, 66},    {Race::Gnome, 20, 86, 20, 76},
      {Race::Elf, 10, 81, 14, 91},      {Race::HalfElf, 35, 76, 20, 75},
      {Race::Halfling, 10, 91, 10, 51}, {Race::HalfOrc, 45, 76, 30, 56},
      {Race::Human, 20, 80, 20, 76},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(raceAdjective(row.race));
    // The other percentile stays at 50, which is in the middle band for every race listed; the
    // Halfling's heavy band starts right above it at 51. The trailing 0 feeds the third draw and
    // is left out where none may happen.
    EXPECT_EQ(Roll(row.race, {row.shortUpTo, 50, 0}).bounds.size(), 3u) << "short limit";
    EXPECT_EQ(Roll(row.race, {row.shortUpTo + 1, 50}).bounds.size(), 2u) << "above short";
    EXPECT_EQ(Roll(row.race, {row.tallFrom - 1, 50}).bounds.size(), 2u) << "below tall";
    EXPECT_EQ(Roll(row.race, {row.tallFrom, 50, 0}).bounds.size(), 3u) << "tall limit";
    EXPECT_EQ(Roll(row.race, {50, row.lightUpTo, 0}).bounds.size(), 3u) << "light limit";
    EXPECT_EQ(Roll(row.race, {50, row.lightUpTo + 1}).bounds.size(), 2u) << "above light";
    EXPECT_EQ(Roll(row.race, {50, row.heavyFrom - 1}).bounds.size(), 2u) << "below heavy";
    EXPECT_EQ(Roll(row.race, {50, row.heavyFrom, 0}).bounds.size(), 3u) << "heavy limit";
  }
}

TEST(RollHeightAndWeight, WritesOnlyHeightAndWeight) {
  CharacterRecord record{};
  record.race = Race::HalfOrc;
  record.strength = 17;
  record.hitPoints = 9;
  record.thac0 = 19;
  record.tail.spellsPerDay = 2;
  // 45 and 56 are the Half-Orc's short and heavy limits, so both amounts are drawn: 66 - 3 = 63
  // inches, or 5 feet 3, and 150 + 39 = 189 pounds.
  ScriptedRandom random({45, 56, 3, 39});
  RollHeightAndWeight(record, random);
  EXPECT_EQ(record.heightFeet, 5);
  EXPECT_EQ(record.heightInches, 3);
  EXPECT_EQ(record.weight, 189);
  EXPECT_EQ(record.strength, 17);
  EXPECT_EQ(record.hitPoints, 9);
  EXPECT_EQ(record.thac0, 19);
  EXPECT_EQ(record.tail.spellsPerDay, 2);
  EXPECT_EQ(record.race, Race::HalfOrc);
}

}  // namespace
