/*
 * Checks the skill percentages that race and Dexterity give a Thief and that Dexterity gives a
 * Monk, then follows one Thief's values through to both character sheets. The table tests set race
 * or Dexterity in one reused record, call the fill function and compare the stored fields, so a
 * value left over from an earlier row would show up as an error. The last test fills the record
 * first and then shows and prints it, because the sheets take the percentages from what is stored
 * there.
 */
#include "rules/thieving.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "sheet/printed_sheet.h"
#include "sheet/screen_sheet.h"
#include "tests/support/test_support.h"

namespace {

// The percentages in the order of the sheet's lines.
struct Shown {
  // The tables fill this struct by position, so moving a field changes the meaning of the numbers
  // in the rows without a compile error.
  int pickPockets;
  int openLocks;
  int findRemoveTraps;
  int moveSilently;
  int hideInShadows;
  int hearNoise;
  int climbWalls;
};

// Compares by field name, because ThiefSkills need not keep the order of Shown. Pick pockets is
// left to the caller: a Thief's must match the table, while a Monk's must stay as it was. The
// checks do not stop at the first difference, so one run reports each wrong skill.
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
  // Move silently can be followed by hand with the adjustments listed above the next test.
  // Halfling 18: 15 + 10 for the race + 10 for Dexterity = 35. Gnome 17: 15 + 5 + 5 = 25. Human 9:
  // 15 - 20 = -5, which becomes 0. The rows for 19 repeat those for 18, so the adjustment stops
  // growing there.
  const Case cases[] = {
      {"human 13: the base values", Race::Human, 13, {30, 25, 20, 15, 10, 10, 85}},
      {"human 14", Race::Human, 14, {30, 25, 20, 15, 10, 10, 85}},
      {"human 15", Race::Human, 15, {30, 25, 20, 15, 10, 10, 85}},
      {"human 9: move silently floored at 0", Race::Human, 9, {15, 15, 10, 0, 0, 10, 85}},
      {"halfling 18", Race::Halfling, 18, {45, 45, 30, 35, 35, 15, 70}},
      {"halfling 19: as 18", Race::Halfling, 19, {45, 45, 30, 35, 35, 15, 70}},
      {"elf 18", Race::Elf, 18, {45, 35, 25, 30, 30, 15, 85}},
      {"elf 19: as 18", Race::Elf, 19, {45, 35, 25, 30, 30, 15, 85}},
      {"half-elf 18: highest pick pockets", Race::HalfElf, 18, {50, 40, 25, 25, 25, 10, 85}},
      {"human 11", Race::Human, 11, {25, 25, 15, 5, 10, 10, 85}},
      {"half-orc 10", Race::HalfOrc, 10, {15, 25, 15, 0, 5, 15, 90}},
      {"dwarf 12", Race::Dwarf, 12, {30, 35, 35, 10, 10, 10, 75}},
      {"elf 16", Race::Elf, 16, {35, 25, 20, 20, 20, 15, 85}},
      {"gnome 17", Race::Gnome, 17, {35, 40, 30, 25, 20, 20, 70}},
  };
  // One record for every row, as in a run of re-rolls: each call starts again from the base.
  CharacterRecord record{};
  record.characterClass = CharacterClass::Thief;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    record.race = row.race;
    record.dexterity = static_cast<std::int8_t>(row.dexterity);
    FillThiefSkills(record);
    EXPECT_EQ(record.tail.thiefSkills.pickPockets, row.shown.pickPockets);
    ExpectStoredAllButPickPockets(record.tail.thiefSkills, row.shown);
  }
}

// Base 15, the race's adjustment, then Dexterity: 9 -20, 10 -15, 11 -10, 12 -5, 13 to 16
// nothing, 17 +5, 18 and 19 +10; below 0 shows 0.
TEST(ThiefSkills, MoveSilentlyForEveryRaceAndDexterity) {
  struct Case {
    int dexterity;
    // Indexed by the numeric value of Race, so the columns must follow the enumerators from 0
    // upwards. If kRaceCount grew without a new number in each row, the missing column would be 0
    // and would be compared as such.
    int byRace[kRaceCount];  // Dwarf, Gnome, Elf, Half-Elf, Halfling, Half-Orc, Human
  };
  // The row for 9 also fixes when the floor applies: after both adjustments, not between them.
  // Halfling: 15 + 10 - 20 = 5. Flooring right after Dexterity would turn 15 - 20 into 0, and the
  // race would then lift it to 10. Gnome and Elf reach exactly 0 there, and the others with no
  // race adjustment would be at -5.
  const Case cases[] = {
      {9, {0, 0, 0, 0, 5, 0, 0}},         {10, {0, 5, 5, 0, 10, 0, 0}},
      {11, {5, 10, 10, 5, 15, 5, 5}},     {12, {10, 15, 15, 10, 20, 10, 10}},
      {13, {15, 20, 20, 15, 25, 15, 15}}, {14, {15, 20, 20, 15, 25, 15, 15}},
      {15, {15, 20, 20, 15, 25, 15, 15}}, {16, {15, 20, 20, 15, 25, 15, 15}},
      {17, {20, 25, 25, 20, 30, 20, 20}}, {18, {25, 30, 30, 25, 35, 25, 25}},
      {19, {25, 30, 30, 25, 35, 25, 25}},
  };
  CharacterRecord record{};
  record.characterClass = CharacterClass::Thief;
  for (const Case& row : cases) {
    for (int code = 0; code < kRaceCount; ++code) {
      record.race = static_cast<Race>(code);
      SCOPED_TRACE(::testing::Message() << raceAdjective(record.race) << "Dex " << row.dexterity);
      record.dexterity = static_cast<std::int8_t>(row.dexterity);
      FillThiefSkills(record);
      EXPECT_EQ(record.tail.thiefSkills.moveSilently, row.byRace[code]);
    }
  }
}

TEST(MonkSkills, DexterityAdjustsAndPickPocketsIsLeftAlone) {
  struct Case {
    int dexterity;
    Shown shown;
  };
  // The leading 0 is only a placeholder, as pick pockets is compared with 77 below. Open locks
  // rises by 5 for each point from 15 to 18, while hide in shadows stays at 10 up to 16 and then
  // goes to 15 and 20.
  const Case cases[] = {
      {15, {0, 25, 20, 15, 10, 10, 85}},
      {16, {0, 30, 20, 15, 10, 10, 85}},
      {17, {0, 35, 20, 20, 15, 10, 85}},
      {18, {0, 40, 25, 25, 20, 10, 85}},  // move silently +10, as a Thief's
  };
  CharacterRecord record{};
  record.characterClass = CharacterClass::Monk;
  record.race = Race::Human;
  // A marker that none of the rows could produce. It is set once, before the loop, so it has to
  // survive all four calls.
  record.tail.thiefSkills.pickPockets = 77;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.dexterity);
    record.dexterity = static_cast<std::int8_t>(row.dexterity);
    FillMonkSkills(record);
    ExpectStoredAllButPickPockets(record.tail.thiefSkills, row.shown);
    EXPECT_EQ(record.tail.thiefSkills.pickPockets, 77);
  }
}

// An Elf Thief whose Dexterity 18 the race raised to 19: both sheets write the Dexterity 18
// adjustments that the rules stored.
TEST(ThiefSkills, ElfWithDexterity19OnScreenAndOnPaper) {
  CharacterRecord record{};
  record.name.assign("Sylvaine");
  record.sex.assign("Female");
  record.race = Race::Elf;
  record.characterClass = CharacterClass::Thief;
  record.strength = 11;
  record.intelligence = 13;
  record.wisdom = 9;
  record.dexterity = 19;
  record.constitution = 12;
  record.charisma = 14;
  record.comeliness = 16;
  record.hitPoints = 4;
  record.hpBonus = 0;
  record.acBonus = -4;
  record.armorClass = 6;
  record.heightFeet = 4;
  record.heightInches = 9;
  record.weight = 92;
  record.thac0 = 20;
  record.damageBonus = 0;
  // Five different values, so two swapped throws would show on either sheet. They are stored in
  // the order of the printed lines, from paralyzation to spell.
  record.savingThrows = {13, 12, 14, 16, 15};

  FillThiefSkills(record);
  FakeConsoleDevice device;
  Console console(device);
  ShowCharacterSheet(record, console);
  // Flushed before the device is read, so the comparison does not depend on when the console
  // passes its text on.
  console.flush();
  EXPECT_EQ(AfterLastClear(device.output()),
            JoinLines({
                "Thank you for waiting.  Your character is finished :",
                "Name :           Sylvaine, the Female Elven Thief",
                "Strength :       11",
                "Intelligence :   13       THAC0 :        20",
                "Wisdom :          9       Damage Bonus : +0",
                "Dexterity :      19       AC Bonus :     -4",
                "Constitution :   12       hp bonus :     0",
                "Charisma :       14       Saving Throws :",
                "Comeliness :     16         Paralyzation, Poison, Death Magic : 13",
                "Hit Points :       4        Petrification, Polymorph :          12",
                "AC w/out Armor :  6         Rod, Staff, Wand :                  14",
                "Height :          4 '  9 \"  Breath Weapon :                     16",
                "Weight :          92#       Spell :                             15",
                "Special Abilities : ",
                "     Pick Pockets :      45",
                "     Open Locks :        35",
                "     Find/Remove Traps : 25",
                "     Move Silently :     30",
                "     Hide in Shadows :   30",
                "     Hear Noise :        15",
                "     Climb Walls :       85",
            }));

  // The paper gets the same record with no second fill. Its wording and spacing differ from the
  // screen's, it adds a heading above the skills and a percent sign after each, but the numbers
  // must be the same.
  RecordingSink paper;
  TextChannel printer(paper);
  PrintCharacterSheet(record, printer);
  EXPECT_EQ(paper.bytes(), JoinLines({
                               "Name :           Sylvaine, the Female Elven Thief",
                               "Strength :       11",
                               "Intelligence :   13   THAC0 :        20",
                               "Wisdom :          9   Damage Bonus : +0",
                               "Dexterity :      19   AC Bonus/Penalty : -4",
                               "Constitution :   12   Hp Bonus/Penalty : 0",
                               "Charisma :       14   Saving Throws :",
                               "Comeliness :     16     Paralyzation, Poison, Death Magic : 13",
                               "Hit Points :      4     Petrification, Polymorph :          12",
                               "AC w/out Armor :  6     Rod, Staff, Wand :                  14",
                               "Height :         4'  9\" Breath Weapon :                     16",
                               "Weight :          92#   Spell :                             15",
                               "Special Abilities : ",
                               "  Thieving Abilities :",
                               "    Pick Pockets :      45%",
                               "    Open Locks :        35%",
                               "    Find/Remove Traps : 25%",
                               "    Move Silently :     30%",
                               "    Hide in Shadows :   30%",
                               "    Hear Noise :        15%",
                               "    Climb Walls :       85%",
                           }));
}
