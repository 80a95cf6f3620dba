/*
 * Runs FillThiefSkills and FillMonkSkills over tables of race and dexterity and holds each result
 * against one expected row in two ways. ThiefLines or MonkLines turns the row into the text the
 * screen must show, and ExpectStoredAllButPickPockets compares it with what the record keeps. Each
 * test reuses a single record for its rows, so a call that built on the previous result would
 * fail.
 */
#include "sheet/thieving.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

// The percentages in the order of the sheet's lines.
struct Shown {
  // The tables fill these members by position, so reordering them reassigns the numbers: in {30,
  // 25, 20, 15, 10, 10, 85} the 20 is Find/Remove Traps.
  int pickPockets;
  int openLocks;
  int findRemoveTraps;
  int moveSilently;
  int hideInShadows;
  int hearNoise;
  int climbWalls;
};

// The padding after each label starts every number behind 25 characters.
std::string ThiefLines(const Shown& v) {
  return JoinLines({
      "     Pick Pockets :      " + std::to_string(v.pickPockets),
      "     Open Locks :        " + std::to_string(v.openLocks),
      "     Find/Remove Traps : " + std::to_string(v.findRemoveTraps),
      "     Move Silently :     " + std::to_string(v.moveSilently),
      "     Hide in Shadows :   " + std::to_string(v.hideInShadows),
      "     Hear Noise :        " + std::to_string(v.hearNoise),
      "     Climb Walls :       " + std::to_string(v.climbWalls),
  });
}

// A Monk's lines leave out pick pockets.
std::string MonkLines(const Shown& v) {
  // Indented by six spaces, one more than a Thief's lines, so the numbers start one column further
  // right.
  return JoinLines({
      "      Open Locks :        " + std::to_string(v.openLocks),
      "      Find/Remove Traps : " + std::to_string(v.findRemoveTraps),
      "      Move Silently :     " + std::to_string(v.moveSilently),
      "      Hide in Shadows :   " + std::to_string(v.hideInShadows),
      "      Hear Noise :        " + std::to_string(v.hearNoise),
      "      Climb Walls :       " + std::to_string(v.climbWalls),
  });
}

// Pick pockets is left to the caller, as a Thief's must match the row and a Monk's must keep its
// old value.
void ExpectStoredAllButPickPockets(const ThiefSkills& stored, const Shown& v) {
  EXPECT_EQ(stored.openLocks, v.openLocks);
  EXPECT_EQ(stored.hideInShadows, v.hideInShadows);
  EXPECT_EQ(stored.hearNoise, v.hearNoise);
  EXPECT_EQ(stored.moveSilently, v.moveSilently);
  EXPECT_EQ(stored.climbWalls, v.climbWalls);
  EXPECT_EQ(stored.findRemoveTraps, v.findRemoveTraps);
}

}  // namespace

TEST(ThiefSkills, RaceAndDexterityAdjustTheBaseValues) {
  struct Case {
    const char* note;
    Race race;
    int dexterity;
    Shown shown;
  };
  // In these rows dexterity moves only the first five numbers; hear noise and climb walls follow
  // the race. For the halfling, 18 adds 10, 15, 5, 15 and 10 to the values at 19, so pick pockets
  // is 45 against 35.
  const Case cases[] = {
      {"human 13: the base values", Race::Human, 13, {30, 25, 20, 15, 10, 10, 85}},
      {"human 14", Race::Human, 14, {30, 25, 20, 15, 10, 10, 85}},
      {"human 15", Race::Human, 15, {30, 25, 20, 15, 10, 10, 85}},
      {"human 9: hide in shadows 0", Race::Human, 9, {15, 15, 10, 5, 0, 10, 85}},
      {"halfling 19: race only", Race::Halfling, 19, {35, 30, 25, 25, 25, 15, 70}},
      {"elf 19: race only", Race::Elf, 19, {35, 20, 20, 20, 20, 15, 85}},
      {"half-elf 18: highest pick pockets", Race::HalfElf, 18, {50, 40, 25, 30, 25, 10, 85}},
      {"human 11", Race::Human, 11, {25, 25, 15, 10, 10, 10, 85}},
      {"half-orc 10", Race::HalfOrc, 10, {15, 25, 15, 10, 5, 15, 90}},
      {"dwarf 12", Race::Dwarf, 12, {30, 35, 35, 10, 10, 10, 75}},
      {"elf 16", Race::Elf, 16, {35, 25, 20, 20, 20, 15, 85}},
      {"gnome 17", Race::Gnome, 17, {35, 40, 30, 25, 20, 20, 70}},
      {"halfling 18: highest hide in shadows", Race::Halfling, 18, {45, 45, 30, 40, 35, 15, 70}},
  };
  // One record for every row, as in a run of re-rolls: each call starts again from the base.
  CharacterRecord record{};
  record.characterClass = CharacterClass::Thief;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    record.race = row.race;
    record.dexterity = static_cast<std::int8_t>(row.dexterity);
    RecordingSink sink;
    TextChannel screen(sink);
    FillThiefSkills(record, screen);
    // Nothing flushes the channel here, so the text must have reached the sink when
    // FillThiefSkills returns.
    EXPECT_EQ(sink.bytes(), ThiefLines(row.shown));
    EXPECT_EQ(record.tail.thiefSkills.pickPockets, row.shown.pickPockets);
    ExpectStoredAllButPickPockets(record.tail.thiefSkills, row.shown);
  }
}

TEST(MonkSkills, DexterityAdjustsAndPickPocketsIsLeftAlone) {
  struct Case {
    int dexterity;
    Shown shown;
  };
  // The leading 0 is a filler that no check reads. Against the row for 15, dexterity 18 raises
  // open locks from 25 to 40 and hide in shadows from 10 to 20.
  const Case cases[] = {
      {15, {0, 25, 20, 15, 10, 10, 85}},
      {16, {0, 30, 20, 15, 10, 10, 85}},
      {17, {0, 35, 20, 20, 15, 10, 85}},
      {18, {0, 40, 25, 25, 20, 10, 85}},  // move silently +10, where a Thief gets +15
  };
  CharacterRecord record{};
  record.characterClass = CharacterClass::Monk;
  record.race = Race::Human;
  // A value found in no row, set once before the loop, so a write by any of the calls shows.
  record.tail.thiefSkills.pickPockets = 77;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.dexterity);
    record.dexterity = static_cast<std::int8_t>(row.dexterity);
    RecordingSink sink;
    TextChannel screen(sink);
    FillMonkSkills(record, screen);
    EXPECT_EQ(sink.bytes(), MonkLines(row.shown));
    ExpectStoredAllButPickPockets(record.tail.thiefSkills, row.shown);
    EXPECT_EQ(record.tail.thiefSkills.pickPockets, 77);
  }
}
