// Whole characters rolled through every stage from scripted dice, then shown and printed:
// every line of both sheets, with the values the rules give for those dice; one character of
// each group of saving throws.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/run.h"
#include "sheet/printed_sheet.h"
#include "tests/support/test_support.h"

namespace {

// The two renderings of one record are kept apart because wording, headings and spacing differ
// between screen and paper, so each is compared with its own expected text. Both strings own their
// characters and outlive the fake devices that collected them.
struct Sheets {
  // Holds only what follows the last clear of the screen; anything the rolling stages wrote before
  // that is dropped and not compared.
  std::string screen;
  // Holds everything the printer channel sent, from the first byte, so stray output ahead of the
  // Name line would fail the comparison.
  std::string paper;
};

// Dice as they show (1 to n) become draws (0 to n - 1).
std::vector<int> Draws(std::initializer_list<int> dice) {
  // Subtracting one from each die lets the tables below be read as dice: the row 6, 5, 5, 1, 1
  // becomes the draws 5, 4, 4, 0, 0. Only values written as dice belong here. Percentiles, height
  // and weight modifiers and spell picks are already draws and are appended to the result
  // unchanged.
  std::vector<int> draws;
  for (int die : dice) draws.push_back(die - 1);
  return draws;
}

// Runs the stages of one roll in the driver's order; every scripted draw must be used.
Sheets RollShowAndPrint(CharacterRecord& record, const std::vector<int>& draws) {
  // Draws are told apart by position alone. A stage that takes one draw more or fewer therefore
  // shifts the meaning of those after it, which shows up as wrong values further down the sheet as
  // well as in the count checked below.
  ScriptedRandom random(draws);
  // Declared before the console that is built on it: locals are destroyed in reverse order, so the
  // device is still there when the console goes.
  FakeConsoleDevice device;
  Console console(device);
  // Starts from the name, sex, race and class that the test has set and fills in the rest from the
  // draws. It also puts the finished sheet on the console, since nothing else in this function
  // writes there.
  RollCharacter(record, console, random);
  // Has to come before the device's output is read, or text still held by the console would be
  // missing from the screen sheet.
  console.flush();
  // Has to be an EXPECT: the fatal ASSERT macros of gtest work only in functions that return void.
  // Carrying on also lets the caller's comparisons show which lines of the sheets moved.
  EXPECT_EQ(random.remaining(), 0u) << "scripted draws left over";

  RecordingSink paper;
  TextChannel printer(paper);
  // Takes no random source, so the paper sheet is made from the very values rolled above and no
  // draw can be used up after the count was checked.
  PrintCharacterSheet(record, printer);
  // The explicit std::string makes the result own its text, as the device that holds the output is
  // destroyed on return.
  return {std::string(AfterLastClear(device.output())), paper.bytes()};
}

}  // namespace

// A Monk takes nothing from its Dexterity 18 or its Strength 16; Constitution 17 gives it +2
// for each of its two dice of 4. The saving throws are those of the Thief's group.
TEST(RolledSheet, HumanMonk) {
  // The four fields below are chosen, not rolled, and must be in place before rolling, because the
  // class decides how the same scores and dice are turned into bonuses, hit points and abilities.
  CharacterRecord record{};
  record.name.assign("Ash");
  record.sex.assign("Male");
  record.race = Race::Human;
  record.characterClass = CharacterClass::Monk;
  // Seven rows of five dice, in the order the abilities appear on the sheet. Each score is the sum
  // of the first three dice of its row, which are also the highest: 6 + 5 + 5 = 16 for Strength.
  // The last two add nothing, so Dexterity stays at 18 in spite of its 2 and 1. With four draws
  // for the build and two for hit dice, the script has 35 + 4 + 2 = 41 draws.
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

  // Hit points come to 9: the dice give 3 + 2, and the Constitution bonus of 2 counts once for
  // each die, adding 4. The bonus line of the sheet shows the 2 for a single die, not the total.
  const Sheets sheets = RollShowAndPrint(record, draws);
  // The height of 77 inches is split as 6 * 12 + 5, giving 6 feet 5, and the weight is 175 - 7 =
  // 168. Hit Points and Weight end one column to the right of the ability scores on the screen, so
  // their lines have one blank fewer before the right-hand column.
  EXPECT_EQ(sheets.screen,
            JoinLines({
                "Thank you for waiting.  Your character is finished :",
                "Name :           Ash, the Male Human Monk",
                "Strength :       16",
                "Intelligence :   12       THAC0 :        20",
                "Wisdom :         15       Damage Bonus : +0",
                "Dexterity :      18       AC Bonus :     0",
                "Constitution :   17       hp bonus :     2",
                "Charisma :       10       Saving Throws :",
                "Comeliness :     13         Paralyzation, Poison, Death Magic : 13",
                "Hit Points :       9        Petrification, Polymorph :          12",
                "AC w/out Armor : 10         Rod, Staff, Wand :                  14",
                "Height :          6 '  5 \"  Breath Weapon :                     16",
                "Weight :         168#       Spell :                             15",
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
  // The paper text cannot be derived from the screen text. It has no waiting line, says
  // Bonus/Penalty and "attacks", puts a percent sign after each skill, leaves a blank after the
  // Monk heading, and ends Hit Points in the same column as the scores. A change to one sheet
  // should leave the other's table alone.
  EXPECT_EQ(sheets.paper, JoinLines({
                              "Name :           Ash, the Male Human Monk",
                              "Strength :       16",
                              "Intelligence :   12   THAC0 :        20",
                              "Wisdom :         15   Damage Bonus : +0",
                              "Dexterity :      18   AC Bonus/Penalty : 0",
                              "Constitution :   17   Hp Bonus/Penalty : 2",
                              "Charisma :       10   Saving Throws :",
                              "Comeliness :     13     Paralyzation, Poison, Death Magic : 13",
                              "Hit Points :      9     Petrification, Polymorph :          12",
                              "AC w/out Armor : 10     Rod, Staff, Wand :                  14",
                              "Height :         6'  5\" Breath Weapon :                     16",
                              "Weight :         168#   Spell :                             15",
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
// Constitution 4 gives -1. The saving throws are those of the Cleric's group.
TEST(RolledSheet, HalfElvenDruid) {
  CharacterRecord record{};
  record.name.assign("Rowan");
  record.sex.assign("Female");
  // The sheets print the adjective, "Half-Elven", not the name of the race.
  record.race = Race::HalfElf;
  record.characterClass = CharacterClass::Druid;
  // Two scores end above their dice: Wisdom 4 + 4 + 3 = 11 becomes 12, and Charisma 5 + 5 + 4 = 14
  // is shown as 15. The others appear as rolled. The script has 39 draws, because a middling
  // height takes no modifier draw, leaving three for the build, and there is a single hit die.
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

  // The hit die of 6 less the Constitution penalty of 1 leaves 5 hit points. Height is 66 = 5 * 12
  // + 6 inches and weight 130 + 19 = 149 pounds.
  const Sheets sheets = RollShowAndPrint(record, draws);
  // Single-digit scores are padded to two places, so 9, 5, 4 and 8 line up under the two-digit
  // ones. The spell count follows its colon with no blank on the screen.
  EXPECT_EQ(sheets.screen,
            JoinLines({
                "Thank you for waiting.  Your character is finished :",
                "Name :           Rowan, the Female Half-Elven Druid",
                "Strength :        9",
                "Intelligence :   14       THAC0 :        20",
                "Wisdom :         12       Damage Bonus : +0",
                "Dexterity :       5       AC Bonus :     2",
                "Constitution :    4       hp bonus :     -1",
                "Charisma :       15       Saving Throws :",
                "Comeliness :      8         Paralyzation, Poison, Death Magic : 10",
                "Hit Points :       5        Petrification, Polymorph :          13",
                "AC w/out Armor : 10         Rod, Staff, Wand :                  14",
                "Height :          5 '  6 \"  Breath Weapon :                     16",
                "Weight :         149#       Spell :                             15",
                "Special Abilities : ",
                "  Spells per day :2",
                "  +2 Save vs. fire & lightning",
            }));
  // Here the spell line is worded differently from the screen's, "1st level Spells per day : 2",
  // with a blank before the number, while the save line below it is the same on both.
  EXPECT_EQ(sheets.paper, JoinLines({
                              "Name :           Rowan, the Female Half-Elven Druid",
                              "Strength :        9",
                              "Intelligence :   14   THAC0 :        20",
                              "Wisdom :         12   Damage Bonus : +0",
                              "Dexterity :       5   AC Bonus/Penalty : 2",
                              "Constitution :    4   Hp Bonus/Penalty : -1",
                              "Charisma :       15   Saving Throws :",
                              "Comeliness :      8     Paralyzation, Poison, Death Magic : 10",
                              "Hit Points :      5     Petrification, Polymorph :          13",
                              "AC w/out Armor : 10     Rod, Staff, Wand :                  14",
                              "Height :         5'  6\" Breath Weapon :                     16",
                              "Weight :         149#   Spell :                             15",
                              "Special Abilities : ",
                              "  1st level Spells per day : 2",
                              "  +2 Save vs. fire & lightning",
                          }));
}

// The unarmoured Barbarian doubles its Dexterity 17 (-6, armour class 4) and its Constitution
// 18 (+8, on a die of 7). The saving throws are those of the warriors.
TEST(RolledSheet, HumanBarbarian) {
  CharacterRecord record{};
  record.name.assign("Kord");
  record.sex.assign("Male");
  record.race = Race::Human;
  record.characterClass = CharacterClass::Barbarian;
  // The script has 40 draws: 35 for the scores, four for the build and one hit die. Strength is
  // kept at 17, below the 18 at which a warrior's sheet shows a percentile, so no draw for one is
  // scripted.
  std::vector<int> draws = Draws({
      6, 6, 5, 1, 1,  // Strength 17
      4, 4, 4, 1, 1,  // Intelligence 12
      5, 5, 5, 1, 1,  // Wisdom 15
      6, 6, 5, 1, 1,  // Dexterity 17
      6, 6, 6, 1, 1,  // Constitution 18
      3, 3, 4, 1, 1,  // Charisma 10
      5, 4, 4, 1, 1,  // Comeliness 13
  });
  draws.insert(draws.end(), {85, 10, 5, 7});  // 6' 5", 168 pounds, as the Monk's
  draws.insert(draws.end(), {6});             // the die of 12 shows 7

  // Both doublings can be seen in the results. Armour class is 10 - 6 = 4 and hit points are 7 + 8
  // = 15; with the single bonuses of -3 and +4 they would be 7 and 11.
  const Sheets sheets = RollShowAndPrint(record, draws);
  // Of the four characters in these tests, this is the one whose THAC0 is not 20 and whose damage
  // bonus is not +0, so it shows that both values reach the sheet from the roll.
  EXPECT_EQ(sheets.screen,
            JoinLines({
                "Thank you for waiting.  Your character is finished :",
                "Name :           Kord, the Male Human Barbarian",
                "Strength :       17",
                "Intelligence :   12       THAC0 :        19",
                "Wisdom :         15       Damage Bonus : +1",
                "Dexterity :      17       AC Bonus :     -6",
                "Constitution :   18       hp bonus :     8",
                "Charisma :       10       Saving Throws :",
                "Comeliness :     13         Paralyzation, Poison, Death Magic : 14",
                "Hit Points :      15        Petrification, Polymorph :          15",
                "AC w/out Armor :  4         Rod, Staff, Wand :                  16",
                "Height :          6 '  5 \"  Breath Weapon :                     17",
                "Weight :         168#       Spell :                             17",
                "Special Abilities : ",
                "   Barbarian Abilities :",
                "      +4 save vs. poison",
                "      +3 save vs. paralyzation, death magic, and polymorph",
                "      +2 save vs. rod, staff, wand, and breath weapon",
                "      Climb Cliffs & Trees :         85%",
                "      Hide in Natural Surroundings : 25%",
                "      Detect Illusion :               5%",
                "      Detect Magic :                 25%",
            }));
  // The Barbarian block reads the same on paper as on the screen, percent signs included, unlike
  // the Monk's, where only the paper has them.
  EXPECT_EQ(sheets.paper, JoinLines({
                              "Name :           Kord, the Male Human Barbarian",
                              "Strength :       17",
                              "Intelligence :   12   THAC0 :        19",
                              "Wisdom :         15   Damage Bonus : +1",
                              "Dexterity :      17   AC Bonus/Penalty : -6",
                              "Constitution :   18   Hp Bonus/Penalty : 8",
                              "Charisma :       10   Saving Throws :",
                              "Comeliness :     13     Paralyzation, Poison, Death Magic : 14",
                              "Hit Points :     15     Petrification, Polymorph :          15",
                              "AC w/out Armor :  4     Rod, Staff, Wand :                  16",
                              "Height :         6'  5\" Breath Weapon :                     17",
                              "Weight :         168#   Spell :                             17",
                              "Special Abilities : ",
                              "   Barbarian Abilities :",
                              "      +4 save vs. poison",
                              "      +3 save vs. paralyzation, death magic, and polymorph",
                              "      +2 save vs. rod, staff, wand, and breath weapon",
                              "      Climb Cliffs & Trees :         85%",
                              "      Hide in Natural Surroundings : 25%",
                              "      Detect Illusion :               5%",
                              "      Detect Magic :                 25%",
                          }));
}

// Intelligence 18 gives 7 spell points; the first six spells of the list are drawn. The saving
// throws are those of the Magic-User's group.
TEST(RolledSheet, HumanMagicUser) {
  CharacterRecord record{};
  record.name.assign("Mira");
  record.sex.assign("Female");
  record.race = Race::Human;
  record.characterClass = CharacterClass::MagicUser;
  // The longest script of the four, 46 draws: 35 for the scores, four for the build, one hit die
  // and six spells. The spells come last, so a miscount in an earlier stage would also change the
  // spellbook.
  std::vector<int> draws = Draws({
      3, 3, 3, 1, 1,  // Strength 9
      6, 6, 6, 1, 1,  // Intelligence 18
      4, 4, 4, 1, 1,  // Wisdom 12
      5, 5, 4, 1, 1,  // Dexterity 14
      4, 4, 3, 1, 1,  // Constitution 11
      3, 3, 4, 1, 1,  // Charisma 10
      5, 4, 4, 1, 1,  // Comeliness 13
  });
  draws.insert(draws.end(), {85, 10, 5, 7});      // 6' 5", 168 pounds, as the Monk's
  // Constitution 11 gives no bonus, so the die alone makes the 4 hit points.
  draws.insert(draws.end(), {3});                 // the die of 4 shows 4
  // These are positions in the class's list counted from 0: draw 0 is Unseen Servant and draw 5 is
  // Cantrip. Read Magic takes no draw. All six differ, so this script never picks the same spell
  // twice.
  draws.insert(draws.end(), {0, 1, 2, 3, 4, 5});  // the spellbook

  const Sheets sheets = RollShowAndPrint(record, draws);
  // Read Magic and the six drawn spells make seven entries, set two to a line. Each entry is
  // followed by a comma and a blank, the last one too, so Cantrip stands alone on the fourth line
  // with its comma.
  EXPECT_EQ(sheets.screen,
            JoinLines({
                "Thank you for waiting.  Your character is finished :",
                "Name :           Mira, the Female Human Magic-User",
                "Strength :        9",
                "Intelligence :   18       THAC0 :        20",
                "Wisdom :         12       Damage Bonus : +0",
                "Dexterity :      14       AC Bonus :     0",
                "Constitution :   11       hp bonus :     0",
                "Charisma :       10       Saving Throws :",
                "Comeliness :     13         Paralyzation, Poison, Death Magic : 14",
                "Hit Points :       4        Petrification, Polymorph :          13",
                "AC w/out Armor : 10         Rod, Staff, Wand :                  11",
                "Height :          6 '  5 \"  Breath Weapon :                     15",
                "Weight :         168#       Spell :                             12",
                "Special Abilities : ",
                "   Spellbook :",
                "       Read Magic, Unseen Servant, ",
                "       Detect Magic, Magic Missile, ",
                "       Light, Shield, ",
                "       Cantrip, ",
                "   Spell Points : 7",
            }));
  // On paper each spell has a line of its own with no comma, the indents are smaller, and the
  // points line adds "per day". The order of the spells is the same as on the screen.
  EXPECT_EQ(sheets.paper, JoinLines({
                              "Name :           Mira, the Female Human Magic-User",
                              "Strength :        9",
                              "Intelligence :   18   THAC0 :        20",
                              "Wisdom :         12   Damage Bonus : +0",
                              "Dexterity :      14   AC Bonus/Penalty : 0",
                              "Constitution :   11   Hp Bonus/Penalty : 0",
                              "Charisma :       10   Saving Throws :",
                              "Comeliness :     13     Paralyzation, Poison, Death Magic : 14",
                              "Hit Points :      4     Petrification, Polymorph :          13",
                              "AC w/out Armor : 10     Rod, Staff, Wand :                  11",
                              "Height :         6'  5\" Breath Weapon :                     15",
                              "Weight :         168#   Spell :                             12",
                              "Special Abilities : ",
                              "  Spellbook :",
                              "     Read Magic",
                              "     Unseen Servant",
                              "     Detect Magic",
                              "     Magic Missile",
                              "     Light",
                              "     Shield",
                              "     Cantrip",
                              "  Spell Points per day : 7",
                          }));
}
