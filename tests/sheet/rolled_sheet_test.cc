// Whole characters rolled through every stage from scripted dice, then shown and printed:
// every line of both sheets, with the values the rules give for those dice.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/run.h"
#include "sheet/printed_sheet.h"
#include "tests/support/test_support.h"

namespace {

struct Sheets {
  std::string screen;
  std::string paper;
};

// Dice as they show (1 to n) become draws (0 to n - 1).
std::vector<int> Draws(std::initializer_list<int> dice) {
  std::vector<int> draws;
  // Scripts are written as the faces of the dice, while the random source deals in values from
  // zero: a die showing 6 becomes 5. Percentiles and amounts are already draws, so the tests
  // append them without this step.
  for (int die : dice) draws.push_back(die - 1);
  return draws;
}

// Runs the stages of one roll in the driver's order; every scripted draw must be used.
Sheets RollShowAndPrint(CharacterRecord& record, const std::vector<int>& draws) {
  ScriptedRandom random(draws);
  FakeConsoleDevice device;
  Console console(device);
  // The stages take their draws from one shared list, so a stage that draws once too often or too
  // seldom shifts every value after it.
  RollCharacter(record, console, random);
  // Pushes out what the console still holds; otherwise the screen text read at the end could be
  // incomplete.
  console.flush();
  // Leftovers are reported before the sheets are compared, which points to a wrong number of draws
  // rather than to the wrong values that follow from it.
  EXPECT_EQ(random.remaining(), 0u) << "scripted draws left over";

  RecordingSink paper;
  TextChannel printer(paper);
  PrintCharacterSheet(record, printer);
  // Both texts are stored as strings, so they outlive the device and the sink, which end with this
  // function. Keeping what follows the last clear drops whatever earlier stages displayed.
  return {std::string(AfterLastClear(device.output())), paper.bytes()};
}

}  // namespace

// Dexterity 18 gives -4; Constitution 17 gives a Monk +2 for each of its two dice of 4.
TEST(RolledSheet, HumanMonk) {
  CharacterRecord record{};
  record.name.assign("Ash");
  record.sex.assign("Male");
  record.race = Race::Human;
  record.characterClass = CharacterClass::Monk;
  // Each ability takes five dice, and the score is the sum of the first three, which are also the
  // three highest here: 6 + 5 + 5 = 16 for Strength. The rows must stay in this order, because the
  // draws carry no label.
  std::vector<int> draws = Draws({
      6, 5, 5, 1, 1,  // Strength 16
      4, 4, 4, 1, 1,  // Intelligence 12
      5, 5, 5, 1, 1,  // Wisdom 15
      6, 6, 6, 2, 1,  // Dexterity 18
      6, 6, 5, 1, 1,  // Constitution 17
      3, 3, 4, 1, 1,  // Charisma 10
      5, 4, 4, 1, 1,  // Comeliness 13
  });
  // Height percentile 85 (tall), weight percentile 10 (light), 72 + 5 inches, 175 - 7 pounds.
  draws.insert(draws.end(), {85, 10, 5, 7});
  // The hit dice show 3 and 2; Strength 16 draws no percentile.
  draws.insert(draws.end(), {2, 1});

  // The hit dice give 3 + 2, and Constitution adds 2 for each, which makes 9 hit points. The list
  // holds 35 ability dice, four draws for height and weight and two hit dice, 41 in all.
  const Sheets sheets = RollShowAndPrint(record, draws);
  // The 77 inches split into 6 feet 5, and armour class is 10 - 4 = 6. Spacing is part of the
  // expectation: the screen right-aligns hit points in three columns, puts a space before the foot
  // and inch marks, and shows skills without a percent sign.
  EXPECT_EQ(sheets.screen, JoinLines({
                               "Thank you for waiting.  Your character is finished :",
                               "Name :           Ash, the Male Human Monk",
                               "Strength :       16",
                               "Intelligence :   12       THAC0 :        20",
                               "Wisdom :         15       Damage Bonus : +1",
                               "Dexterity :      18       AC Bonus :     -4",
                               "Constitution :   17       hp bonus :     2",
                               "Charisma :       10",
                               "Comeliness :     13",
                               "Hit Points :       9",
                               "AC w/out Armor :  6",
                               "Height :          6 '  5 \"",
                               "Weight :         168#",
                               "Special Abilities : ",
                               "   Monk Abilities :",
                               "      Movement Rate 150'/round",
                               "      Open Hand attack for 1-3 hp damage",
                               "      Open Locks :        40",
                               "      Find/Remove Traps : 25",
                               "      Move Silently :     25",
                               "      Hide in Shadows :   20",
                               "      Hear Noise :        10",
                               "      Climb Walls :       85",
                           }));
  // The same values in the paper's layout: hit points in two columns, marks directly behind the
  // numbers, and a percent sign after each skill. The fixed wording differs as well, "attacks"
  // here against "attack" on the screen, so the two lists cannot be built from shared lines.
  EXPECT_EQ(sheets.paper, JoinLines({
                              "Name :           Ash, the Male Human Monk",
                              "Strength :       16",
                              "Intelligence :   12   THAC0 :        20",
                              "Wisdom :         15   Damage Bonus : +1",
                              "Dexterity :      18   AC Bonus/Penalty : -4",
                              "Constitution :   17   Hp Bonus/Penalty : 2",
                              "Charisma :       10",
                              "Comeliness :     13",
                              "Hit Points :      9",
                              "AC w/out Armor :  6",
                              "Height :         6'  5\"",
                              "Weight :         168#",
                              "Special Abilities : ",
                              "   Monk Abilities : ",
                              "      Movement Rate 150'/round",
                              "      Open Hand attacks for 1-3 hp damage",
                              "      Open Locks :        40%",
                              "      Find/Remove Traps : 25%",
                              "      Move Silently :     25%",
                              "      Hide in Shadows :   20%",
                              "      Hear Noise :        10%",
                              "      Climb Walls :       85%",
                          }));
}

// Wisdom 11 is raised to the Druid's 12, which gives two spells; Dexterity 5 gives +2 and
// Constitution 4 gives -1.
TEST(RolledSheet, HalfElvenDruid) {
  CharacterRecord record{};
  record.name.assign("Rowan");
  record.sex.assign("Female");
  record.race = Race::HalfElf;
  record.characterClass = CharacterClass::Druid;
  // Percentile 50 lies in the Half-Elf's middle height band and so needs no amount; the script has
  // three draws for height and weight where the Monk's has four. An extra amount would be taken as
  // the hit die.
  std::vector<int> draws = Draws({
      3, 3, 3, 1, 1,  // Strength 9
      5, 5, 4, 1, 1,  // Intelligence 14
      4, 4, 3, 1, 1,  // Wisdom 11
      2, 2, 1, 1, 1,  // Dexterity 5
      2, 1, 1, 1, 1,  // Constitution 4
      5, 5, 4, 1, 1,  // Charisma 14
      3, 3, 2, 1, 1,  // Comeliness 8
  });
  // Height percentile 50 (66 inches), weight percentile 99 (heavy), 130 + 19 pounds.
  draws.insert(draws.end(), {50, 99, 19});
  // The hit die shows 6.
  draws.insert(draws.end(), {5});

  // The die of 6 and the Constitution adjustment of -1 give 5 hit points. For weight, 19 is the
  // largest amount the heavy band can draw, so 149 pounds is the top of the Half-Elf's range.
  const Sheets sheets = RollShowAndPrint(record, draws);
  // Charisma is expected at 15 although its dice total 14, so the sheet shows the score as raised
  // after the dice. The Dexterity line carries the 2, while AC w/out Armor is expected to stay at
  // 10. The spell count follows its colon without a space on the screen.
  EXPECT_EQ(sheets.screen, JoinLines({
                               "Thank you for waiting.  Your character is finished :",
                               "Name :           Rowan, the Female Half-Elven Druid",
                               "Strength :        9",
                               "Intelligence :   14       THAC0 :        20",
                               "Wisdom :         12       Damage Bonus : +0",
                               "Dexterity :       5       AC Bonus :     2",
                               "Constitution :    4       hp bonus :     -1",
                               "Charisma :       15",
                               "Comeliness :      8",
                               "Hit Points :       5",
                               "AC w/out Armor : 10",
                               "Height :          5 '  6 \"",
                               "Weight :         149#",
                               "Special Abilities : ",
                               "  Spells per day :2",
                               "  +2 Save vs. fire & lightning",
                           }));
  // Paper words the spell line differently, with "1st level" in front and a space before the
  // count. The save line comes last on both sheets, and no skill or spellbook lines follow for
  // this class.
  EXPECT_EQ(sheets.paper, JoinLines({
                              "Name :           Rowan, the Female Half-Elven Druid",
                              "Strength :        9",
                              "Intelligence :   14   THAC0 :        20",
                              "Wisdom :         12   Damage Bonus : +0",
                              "Dexterity :       5   AC Bonus/Penalty : 2",
                              "Constitution :    4   Hp Bonus/Penalty : -1",
                              "Charisma :       15",
                              "Comeliness :      8",
                              "Hit Points :      5",
                              "AC w/out Armor : 10",
                              "Height :         5'  6\"",
                              "Weight :         149#",
                              "Special Abilities : ",
                              "  1st level Spells per day : 2",
                              "  +2 Save vs. fire & lightning",
                          }));
}
