/*
 * Checks the printed character sheet byte by byte, and its values against the screen sheet.
 * BaseCharacter supplies a record whose common lines are known, tests change a few fields of it,
 * and Printed runs the result through a text channel into a recording sink. The expected sheet is
 * put together as name line, twelve common lines and class section, which is why fixed line
 * numbers work throughout. One test swaps in a sink that starts refusing writes, and the last
 * rolls whole characters and compares only the numbers and names that both sheets show.
 */
#include "sheet/printed_sheet.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/run.h"
#include "tests/support/test_support.h"

namespace {

// A Human Fighter whose values all fit their fields; the rows below change what they test.
CharacterRecord BaseCharacter() {
  CharacterRecord character{};
  character.name.assign("Bob");
  character.sex.assign("Male");
  character.race = Race::Human;
  character.characterClass = CharacterClass::Fighter;
  // Away from 18 on purpose: the strength line then has no exceptional part for a warrior class
  // either, so kBaseLines fits whichever class a test sets.
  character.strength = 16;
  character.intelligence = 12;
  character.wisdom = 11;
  character.dexterity = 15;
  character.constitution = 14;
  character.charisma = 10;
  character.comeliness = 13;
  character.hitPoints = 10;
  character.hpBonus = 0;
  character.acBonus = 0;
  character.armorClass = 10;
  character.heightFeet = 5;
  character.heightInches = 11;
  character.weight = 175;
  character.thac0 = 20;
  character.damageBonus = 1;
  character.savingThrows = {14, 15, 16, 17, 17};
  return character;
}

// Lines 2 to 13 of BaseCharacter's sheet.
const std::vector<std::string> kBaseLines = {
    "Strength :       16",
    "Intelligence :   12   THAC0 :        20",
    "Wisdom :         11   Damage Bonus : +1",
    "Dexterity :      15   AC Bonus/Penalty : 0",
    "Constitution :   14   Hp Bonus/Penalty : 0",
    "Charisma :       10   Saving Throws :",
    "Comeliness :     13     Paralyzation, Poison, Death Magic : 14",
    "Hit Points :     10     Petrification, Polymorph :          15",
    "AC w/out Armor : 10     Rod, Staff, Wand :                  16",
    "Height :         5' 11\" Breath Weapon :                     17",
    "Weight :         175#   Spell :                             17",
    "Special Abilities : ",
};

std::string Printed(const CharacterRecord& character) {
  RecordingSink sink;
  TextChannel printer(sink);
  PrintCharacterSheet(character, printer);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
  // returns void. A refused write is thus reported, and the caller still gets the bytes that
  // arrived.
  EXPECT_FALSE(printer.failed());
  return sink.bytes();
}

std::vector<std::string> PrintedLines(const CharacterRecord& character) {
  return SplitLines(Printed(character));
}

void SetSpellbook(CharacterRecord& character, std::int16_t spellPoints,
                  const std::vector<std::string_view>& spells) {
  // The loop below runs over the slots of the record, not over the names passed in. The caller has
  // to give at least as many names as there are slots, since the index is not checked, and further
  // names would be ignored.
  character.tail.spells.spellPoints = spellPoints;
  for (std::size_t i = 0; i < std::size(character.tail.spells.spellbook); ++i) {
    character.tail.spells.spellbook[i] = spells[i];
  }
}

// Every percentage different, so a line that prints the wrong slot shows.
void SetSkills(CharacterRecord& character) {
  // The assignments follow neither sheet's order, so the expected lines have to be matched by
  // name: climb walls is 88 and prints last, find and remove traps is 25 and prints third.
  ThiefSkills& skills = character.tail.thiefSkills;
  skills.pickPockets = 35;
  skills.openLocks = 29;
  skills.hideInShadows = 15;
  skills.hearNoise = 10;
  skills.moveSilently = 20;
  skills.climbWalls = 88;
  skills.findRemoveTraps = 25;
}

// Accepts writes until it has taken the given number of line ends, then refuses everything:
// a printer that runs out of paper after a few lines.
class PaperRunsOut final : public ByteSink {
 public:
  // Takes zero or more. With 0 the first write is already refused; a negative count would never
  // meet the test for 0, so the sink would go on accepting.
  explicit PaperRunsOut(int lines) : linesLeft_(lines) {}
  bool write(std::string_view bytes) override {
    if (linesLeft_ == 0) return false;
    bytes_.append(bytes);
    // One write lowers the count by at most one, however many line ends it holds, and a line end
    // split over two writes is not seen. The count therefore equals lines only as long as each
    // line end arrives whole, in a write of its own line.
    if (bytes.find("\r\n") != std::string_view::npos) --linesLeft_;
    return true;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  // Once this reaches 0 it stays there, so a later write cannot succeed after a refused one and
  // leave a gap in bytes_.
  int linesLeft_;
  std::string bytes_;
};

// The signed whole numbers of a line, in order; a plus sign is not part of a number.
std::vector<long> Numbers(std::string_view line) {
  // "Strength :       18/ 5" gives 18 and 5, "Damage Bonus : +0" gives 0, and "AC Bonus :     -4"
  // gives -4. A line without digits gives an empty list.
  std::vector<long> numbers;
  for (std::size_t i = 0; i < line.size();) {
    // A hyphen counts as a sign only directly before a digit, so the one in "Half-Elven" is passed
    // over. What stands before it is not looked at: "1-3" would read as 1 and -3.
    const bool negative = line[i] == '-' && i + 1 < line.size() && std::isdigit(line[i + 1]);
    if (!negative && !std::isdigit(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    // Starting behind the sign lets the digit scan run on instead of stopping at the hyphen. In
    // both cases at least one digit follows, so stol has something to convert and i always moves
    // forward.
    std::size_t end = negative ? i + 1 : i;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    numbers.push_back(std::stol(std::string(line.substr(i, end - i))));
    i = end;
  }
  return numbers;
}

std::string Trimmed(std::string_view text) {
  // Only blanks are removed, not tabs or line ends. For "     Sleep" the first other character is
  // at 5 and the last at 9, so 9 - 5 + 1 = 5 characters are kept. Text that is empty or all blanks
  // returns early, before the length is worked out from a position that does not exist.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// "Pick Pockets" -> 30 for every skill line of a block: the label before the colon, trimmed.
std::map<std::string, long> SkillsByName(const std::vector<std::string>& lines, std::size_t from) {
  std::map<std::string, long> skills;
  for (std::size_t i = from; i < lines.size(); ++i) {
    // The blanks on both sides are part of the search. "  Thieving Abilities :" ends at its colon
    // and is not matched, while "   Monk Abilities : " is matched but dropped for having no
    // number.
    const std::size_t colon = lines[i].find(" : ");
    const std::vector<long> numbers = Numbers(lines[i]);
    // A skill line has a label and exactly one number. This leaves out headings as well as
    // "Movement Rate 150'/round", which has a number but no colon. A label containing a digit
    // would make two numbers and be left out too.
    if (colon == std::string::npos || numbers.size() != 1) continue;
    skills[Trimmed(std::string_view(lines[i]).substr(0, colon))] = numbers[0];
  }
  return skills;
}

}  // namespace

// The section of each class is compared as a whole, together with the lines above it. A blank
// line, a missing heading or a line printed for the wrong class therefore breaks the comparison.
TEST(PrintedSheet, EveryClassSectionExactly) {
  struct Case {
    const char* note;
    // A plain function pointer is enough because the lambdas capture nothing. They may change the
    // name line's fields, the class and the tail, but nothing shown in kBaseLines, as those twelve
    // lines are expected unchanged in every row.
    void (*setUp)(CharacterRecord&);
    const char* nameLine;
    std::vector<std::string> section;
  };
  const Case cases[] = {
      {"Cleric",
       [](CharacterRecord& c) {
         c.race = Race::Dwarf;
         c.characterClass = CharacterClass::Cleric;
         c.tail.spellsPerDay = 2;
       },
       "Name :           Bob, the Male Dwarven Cleric",
       {"  1st level Spells per day : 2"}},
      {"Druid: the save line is kept on paper",
       [](CharacterRecord& c) {
         c.race = Race::HalfElf;
         c.characterClass = CharacterClass::Druid;
         c.tail.spellsPerDay = 3;
       },
       "Name :           Bob, the Male Half-Elven Druid",
       {"  1st level Spells per day : 3", "  +2 Save vs. fire & lightning"}},
      {"Fighter: ends with the Special Abilities line",
       [](CharacterRecord&) {},
       "Name :           Bob, the Male Human Fighter",
       {}},
      {"Ranger",
       [](CharacterRecord& c) {
         c.race = Race::Elf;
         c.characterClass = CharacterClass::Ranger;
       },
       "Name :           Bob, the Male Elven Ranger",
       {"   Ranger Abilities : ", "     Tracking",
        "     +1/level to damage vs. giant class creatures"}},
      {"Barbarian",
       [](CharacterRecord& c) { c.characterClass = CharacterClass::Barbarian; },
       "Name :           Bob, the Male Human Barbarian",
       {"   Barbarian Abilities :", "      +4 save vs. poison",
        "      +3 save vs. paralyzation, death magic, and polymorph",
        "      +2 save vs. rod, staff, wand, and breath weapon",
        "      Climb Cliffs & Trees :         85%", "      Hide in Natural Surroundings : 25%",
        "      Detect Illusion :               5%", "      Detect Magic :                 25%"}},
      {"Paladin",
       [](CharacterRecord& c) {
         c.race = Race::Dwarf;
         c.characterClass = CharacterClass::Paladin;
       },
       "Name :           Bob, the Male Dwarven Paladin",
       {"   Paladin Abilities : ", "     Lay on hands for 2 hp/level of healing",
        "     Cure Disease once/week", "     Immune to Disease", "     Detect Evil to 60 feet",
        "     Save at +2", "     Protection from Evil in a 1\" radius"}},
      {"Cavalier",
       [](CharacterRecord& c) {
         c.race = Race::Elf;
         c.characterClass = CharacterClass::Cavalier;
       },
       "Name :           Bob, the Male Elven Cavalier",
       {"   Cavalier Abilities : ", "     +1 to hit with lance",
        "     90% immune to mind-affecting spells", "     Immune to fear",
        "     1\" radius protection from fear to allied creatures",
        "     save vs. illusion at +2"}},
      {"Magic-User",
       [](CharacterRecord& c) {
         c.race = Race::Elf;
         c.characterClass = CharacterClass::MagicUser;
         // Six names go in but the section lists seven: Read Magic is printed first and comes from
         // no slot. The other six follow in slot order.
         SetSpellbook(
             c, 5,
             {"Magic Missile", "Sleep", "Shield", "Charm Person", "Identify", "Feather Fall"});
       },
       "Name :           Bob, the Male Elven Magic-User",
       {"  Spellbook :", "     Read Magic", "     Magic Missile", "     Sleep", "     Shield",
        "     Charm Person", "     Identify", "     Feather Fall", "  Spell Points per day : 5"}},
      {"Illusionist: the spell points are kept on paper",
       [](CharacterRecord& c) {
         c.race = Race::Gnome;
         c.sex.assign("Nonsexed");
         c.characterClass = CharacterClass::Illusionist;
         SetSpellbook(c, 7,
                      {"Phantasmal Force", "Color Spray", "Spook", "Wall of Fog",
                       "Detect Invisibility", "Audible Glamer"});
       },
       "Name :           Bob, the Nonsexed Gnomish Illusionist",
       {"  Spellbook :", "     Read Magic", "     Phantasmal Force", "     Color Spray",
        "     Spook", "     Wall of Fog", "     Detect Invisibility", "     Audible Glamer",
        "  Spell Points per day : 7"}},
      {"Thief: shown order, not stored order",
       [](CharacterRecord& c) {
         c.race = Race::Halfling;
         c.characterClass = CharacterClass::Thief;
         SetSkills(c);
       },
       "Name :           Bob, the Male Halfling Thief",
       {"  Thieving Abilities :", "    Pick Pockets :      35%", "    Open Locks :        29%",
        "    Find/Remove Traps : 25%", "    Move Silently :     20%", "    Hide in Shadows :   15%",
        "    Hear Noise :        10%", "    Climb Walls :       88%"}},
      {"Assassin",
       [](CharacterRecord& c) {
         c.race = Race::HalfOrc;
         c.characterClass = CharacterClass::Assassin;
       },
       "Name :           Bob, the Male Half-Orcish Assassin",
       {"   Assassin Abilities :", "     Disguise", "     +4 to Backstab",
        "     Double damage to Backstab", "     Thieving Abilities start at 3rd level"}},
      {"Monk: no pick pockets, whatever its slot holds",
       [](CharacterRecord& c) {
         c.sex.assign("Female");
         c.characterClass = CharacterClass::Monk;
         SetSkills(c);
         // Set after SetSkills, which would otherwise put 35 back. No expected line contains 99,
         // so printing this slot anywhere would be noticed.
         c.tail.thiefSkills.pickPockets = 99;
       },
       "Name :           Bob, the Female Human Monk",
       {"   Monk Abilities : ", "      Movement Rate 150'/round",
        "      Open Hand attacks for 1-3 hp damage", "      Open Locks :        29%",
        "      Find/Remove Traps : 25%", "      Move Silently :     20%",
        "      Hide in Shadows :   15%", "      Hear Noise :        10%",
        "      Climb Walls :       88%"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    // A fresh record for each row, so tail values such as the spells of an earlier class cannot
    // reach the next sheet.
    CharacterRecord character = BaseCharacter();
    row.setUp(character);
    std::vector<std::string> lines = {row.nameLine};
    lines.insert(lines.end(), kBaseLines.begin(), kBaseLines.end());
    lines.insert(lines.end(), row.section.begin(), row.section.end());
    const std::string printed = Printed(character);
    EXPECT_EQ(printed, JoinLines(lines)) << "nothing before, between or after the lines";
    const std::vector<std::string> printedLines = SplitLines(printed);
    // The lines that carry the saving throws end in their values, not in blanks.
    for (std::size_t line = 6; line < 12; ++line) {
      EXPECT_NE(printedLines.at(line).back(), ' ') << printedLines[line];
    }
    for (const std::string& line : printedLines) {
      EXPECT_LE(line.size(), 75u) << line;
      // SplitLines has taken the regular line ends away, so a carriage return or line feed found
      // here would be a stray one inside a line. The form feed and escape characters would make a
      // printer act rather than print.
      EXPECT_EQ(line.find_first_of("\t\f\r\n\x1b"), std::string::npos) << line;
    }
  }
}

// Three things decide the part after the slash: a warrior class, a Strength of exactly 18 and the
// stored value. The rows vary one at a time: 17 and 19 print plain for warriors, and non-warriors
// print plain at 18 even though 50 is stored for them as well. The value is padded to two places,
// so 5 becomes "18/ 5", and 100 simply takes a third.
TEST(PrintedSheet, ExceptionalStrengthOnlyForWarriorsWithEighteen) {
  struct Case {
    CharacterClass characterClass;
    int strength;
    int exceptional;
    const char* expected;
  };
  const Case cases[] = {
      {CharacterClass::Fighter, 18, 5, "Strength :       18/ 5"},
      {CharacterClass::Ranger, 18, 1, "Strength :       18/ 1"},
      {CharacterClass::Barbarian, 18, 99, "Strength :       18/99"},
      {CharacterClass::Paladin, 18, 100, "Strength :       18/100"},
      {CharacterClass::Cavalier, 18, 50, "Strength :       18/50"},
      {CharacterClass::Fighter, 17, 50, "Strength :       17"},
      {CharacterClass::Cavalier, 19, 50, "Strength :       19"},
      {CharacterClass::Cleric, 18, 50, "Strength :       18"},
      {CharacterClass::MagicUser, 18, 50, "Strength :       18"},
      {CharacterClass::Thief, 18, 50, "Strength :       18"},
      {CharacterClass::Assassin, 18, 50, "Strength :       18"},
      {CharacterClass::Monk, 18, 50, "Strength :       18"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(classDisplayName(row.characterClass)) + " strength " +
                 std::to_string(row.strength));
    CharacterRecord character = BaseCharacter();
    character.characterClass = row.characterClass;
    character.strength = static_cast<std::int8_t>(row.strength);
    character.tail.exceptionalStrength = static_cast<std::int8_t>(row.exceptional);
    const std::vector<std::string> lines = PrintedLines(character);
    // Fatal, because lines[1] below must exist. The same guard stands before the indexed access in
    // the other tests of single lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], row.expected);
  }
}

TEST(PrintedSheet, FieldWidthsAndSigns) {
  struct Case {
    const char* note;
    void (*change)(CharacterRecord&);
    // 0 is the name line and 1 to 12 are the common block, so a class section begins at 13. For a
    // Thief that is the heading, which puts pick pockets at 14, hide in shadows at 18 and climb
    // walls at 20.
    std::size_t line;  // zero-based
    const char* expected;
  };
  // Numbers that outgrow their field take the extra place from the blanks behind them, so the
  // right-hand text does not move. Hit points 10 are followed by five blanks and 104 by four;
  // weight 175# is followed by three and 1020# by two. In both cases the right-hand text still
  // starts in column 25.
  const Case cases[] = {
      {"empty name", [](CharacterRecord& c) { c.name.assign(""); }, 0,
       "Name :           , the Male Human Fighter"},
      {"twenty-character name", [](CharacterRecord& c) { c.name.assign("Abcdefghij Klmnopqrs"); },
       0, "Name :           Abcdefghij Klmnopqrs, the Male Human Fighter"},
      {"single-digit score keeps column 20", [](CharacterRecord& c) { c.intelligence = 3; }, 2,
       "Intelligence :    3   THAC0 :        20"},
      {"single-digit THAC0 as is", [](CharacterRecord& c) { c.thac0 = 9; }, 2,
       "Intelligence :   12   THAC0 :        9"},
      {"zero damage bonus keeps the plus", [](CharacterRecord& c) { c.damageBonus = 0; }, 3,
       "Wisdom :         11   Damage Bonus : +0"},
      {"negative Dexterity adjustment", [](CharacterRecord& c) { c.acBonus = -3; }, 4,
       "Dexterity :      15   AC Bonus/Penalty : -3"},
      {"penalty of Dexterity", [](CharacterRecord& c) { c.acBonus = 2; }, 4,
       "Dexterity :      15   AC Bonus/Penalty : 2"},
      {"positive hit-point adjustment has no plus", [](CharacterRecord& c) { c.hpBonus = 2; }, 5,
       "Constitution :   14   Hp Bonus/Penalty : 2"},
      {"negative hit-point adjustment", [](CharacterRecord& c) { c.hpBonus = -1; }, 5,
       "Constitution :   14   Hp Bonus/Penalty : -1"},
      {"single-digit charisma", [](CharacterRecord& c) { c.charisma = 5; }, 6,
       "Charisma :        5   Saving Throws :"},
      {"nineteen comeliness", [](CharacterRecord& c) { c.comeliness = 19; }, 7,
       "Comeliness :     19     Paralyzation, Poison, Death Magic : 14"},
      {"single-digit hit points", [](CharacterRecord& c) { c.hitPoints = 4; }, 8,
       "Hit Points :      4     Petrification, Polymorph :          15"},
      {"three-digit hit points grow the field", [](CharacterRecord& c) { c.hitPoints = 104; }, 8,
       "Hit Points :     104    Petrification, Polymorph :          15"},
      {"single-digit armour class", [](CharacterRecord& c) { c.armorClass = 8; }, 9,
       "AC w/out Armor :  8     Rod, Staff, Wand :                  16"},
      {"negative armour class", [](CharacterRecord& c) { c.armorClass = -2; }, 9,
       "AC w/out Armor : -2     Rod, Staff, Wand :                  16"},
      {"4 feet 3 inches",
       [](CharacterRecord& c) {
         c.heightFeet = 4;
         // Inches are padded to two places, so 3 and 11 end in the same column and the text on the
         // right stays where it is.
         c.heightInches = 3;
       },
       10, "Height :         4'  3\" Breath Weapon :                     17"},
      {"6 feet 0 inches",
       [](CharacterRecord& c) {
         c.heightFeet = 6;
         c.heightInches = 0;
       },
       10, "Height :         6'  0\" Breath Weapon :                     17"},
      {"weight under 100 keeps the mark in column 21", [](CharacterRecord& c) { c.weight = 85; },
       11, "Weight :          85#   Spell :                             17"},
      {"weight of four digits grows the field", [](CharacterRecord& c) { c.weight = 1020; }, 11,
       "Weight :         1020#  Spell :                             17"},
      {"negative percentage",
       [](CharacterRecord& c) {
         c.characterClass = CharacterClass::Thief;
         SetSkills(c);
         // The sheet prints what is stored and applies no floor of its own; that belongs to the
         // rules that fill the skills. Percentages start in a fixed column, so the sign stands
         // where a first digit would and the percent sign directly follows the number.
         c.tail.thiefSkills.hideInShadows = -5;
       },
       18, "    Hide in Shadows :   -5%"},
      {"zero percentage",
       [](CharacterRecord& c) {
         c.characterClass = CharacterClass::Thief;
         SetSkills(c);
         c.tail.thiefSkills.hideInShadows = 0;
       },
       18, "    Hide in Shadows :   0%"},
      {"hundred percent",
       [](CharacterRecord& c) {
         c.characterClass = CharacterClass::Thief;
         SetSkills(c);
         c.tail.thiefSkills.climbWalls = 100;
       },
       20, "    Climb Walls :       100%"},
      {"two-digit spells per day",
       [](CharacterRecord& c) {
         c.characterClass = CharacterClass::Cleric;
         // This section has no heading, so the count is on its first line, 13.
         c.tail.spellsPerDay = 10;
       },
       13, "  1st level Spells per day : 10"},
      {"longest spell entry",
       [](CharacterRecord& c) {
         c.characterClass = CharacterClass::MagicUser;
         // The 21-letter name is in the last slot: heading at 13, Read Magic at 14, the six slots
         // at 15 to 20. It has to come out whole.
         SetSpellbook(
             c, 4,
             {"Unseen Servant", "Light", "Enlarge", "Sleep", "Friends", "Abcdefghijklmnopqrstu"});
       },
       20, "     Abcdefghijklmnopqrstu"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    CharacterRecord character = BaseCharacter();
    row.change(character);
    const std::vector<std::string> lines = PrintedLines(character);
    ASSERT_GT(lines.size(), row.line);
    EXPECT_EQ(lines[row.line], row.expected);
  }
}

// Both sheets go through one channel, so something left over from the first, or a page break or
// blank line between them, would appear in the bytes. The Cleric shares the common block with the
// Fighter because only name, sex, class and tail differ.
TEST(PrintedSheet, TwoSheetsFollowEachOtherDirectly) {
  CharacterRecord fighter = BaseCharacter();
  CharacterRecord cleric = BaseCharacter();
  cleric.name.assign("Ann");
  cleric.sex.assign("Female");
  cleric.characterClass = CharacterClass::Cleric;
  cleric.tail.spellsPerDay = 1;

  RecordingSink sink;
  TextChannel printer(sink);
  PrintCharacterSheet(fighter, printer);
  PrintCharacterSheet(cleric, printer);

  std::vector<std::string> lines = {"Name :           Bob, the Male Human Fighter"};
  lines.insert(lines.end(), kBaseLines.begin(), kBaseLines.end());
  lines.push_back("Name :           Ann, the Female Human Cleric");
  lines.insert(lines.end(), kBaseLines.begin(), kBaseLines.end());
  lines.push_back("  1st level Spells per day : 1");
  EXPECT_EQ(sink.bytes(), JoinLines(lines));
}

TEST(PrintedSheet, PrinterThatFailsMidwayKeepsTheLinesBefore) {
  CharacterRecord character = BaseCharacter();
  character.characterClass = CharacterClass::MagicUser;
  SetSpellbook(character, 6, {"Light", "Sleep", "Shield", "Enlarge", "Friends", "Identify"});
  const std::vector<std::string> whole = PrintedLines(character);
  // One name line, twelve common lines and nine for the spellbook: its heading, Read Magic, six
  // spells and the spell points. The counts below are chosen for this length, so a change to the
  // section has to be carried over to them.
  ASSERT_EQ(whole.size(), 22u);

  // Line counts at which the paper runs out: before the first line, inside the common block,
  // right after it, inside the spellbook, before the spell-points line.
  for (int kept : {0, 1, 2, 12, 13, 16, 21}) {
    SCOPED_TRACE("lines kept: " + std::to_string(kept));
    PaperRunsOut sink(kept);
    TextChannel printer(sink);
    PrintCharacterSheet(character, printer);
    EXPECT_TRUE(printer.failed());
    // The inner braces build a vector from the two iterators, that is the first kept lines, or
    // none at 0. Equality means that neither a piece of the refused line nor any later line got
    // through.
    EXPECT_EQ(sink.bytes(), JoinLines({whole.begin(), whole.begin() + kept}));
  }
}

// Rolls 60 characters for each of the twelve classes and compares the sheet that the roll left on
// the screen with a printout of the same record. Labels and spacing differ between the two, so
// apart from the name line only numbers and spell or skill names are compared.
TEST(PrintedSheet, ValuesEqualTheScreenSheetsForTheSameRoll) {
  struct Case {
    Race race;
    CharacterClass characterClass;
  };
  const Case cases[] = {
      {Race::Human, CharacterClass::Cleric},      {Race::HalfElf, CharacterClass::Druid},
      {Race::Dwarf, CharacterClass::Fighter},     {Race::Elf, CharacterClass::Ranger},
      {Race::Human, CharacterClass::Barbarian},   {Race::Human, CharacterClass::Paladin},
      {Race::Elf, CharacterClass::Cavalier},      {Race::Elf, CharacterClass::MagicUser},
      {Race::Human, CharacterClass::Illusionist}, {Race::Halfling, CharacterClass::Thief},
      {Race::HalfOrc, CharacterClass::Assassin},  {Race::Human, CharacterClass::Monk},
  };
  int exceptionalShown = 0;
  for (const Case& row : cases) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(std::string(classDisplayName(row.characterClass)) + ", seed " +
                   std::to_string(seed));
      CharacterRecord record{};
      record.name.assign("Tess");
      record.sex.assign("Female");
      record.race = row.race;
      record.characterClass = row.characterClass;
      // Seeded anew for each roll, so the class and seed in the trace are enough to repeat a
      // failing one alone.
      LinearCongruentialRandom random(seed);
      FakeConsoleDevice device;
      Console console(device);
      RollCharacter(record, console, random);
      console.flush();
      // The roll may have written other text first. Only what follows the last clear is the
      // finished sheet, and the fixed line numbers below count from there.
      const std::vector<std::string> screen = SplitLines(AfterLastClear(device.output()));
      const std::vector<std::string> paper = PrintedLines(record);
      // Fatal, since the indices below rely on it: 13 lines of name and common block on paper, and
      // one more on the screen for its opening message.
      ASSERT_GE(screen.size(), 14u);
      ASSERT_GE(paper.size(), 13u);

      // Screen line 2 onwards against paper line 1 onwards: the name line is worded alike,
      // the other twelve lines of the common block carry the same numbers.
      EXPECT_EQ(paper[0], screen[1]);
      for (std::size_t line = 1; line < 13; ++line) {
        // "4'  9\"" on paper and "4 '  9 \"" on the screen both give 4 and 9. The "Special
        // Abilities" line has no numbers, so there two empty lists are compared.
        EXPECT_EQ(Numbers(paper[line]), Numbers(screen[line + 1])) << paper[line];
      }
      // A slash in the strength line means that an exceptional value was printed. Counted over all
      // rolls, because a single class or seed may not produce one.
      if (paper[1].find('/') != std::string::npos) ++exceptionalShown;

      switch (row.characterClass) {
        case CharacterClass::Cleric:
        case CharacterClass::Druid:
          // Paper says "1st level": only the last number is the count.
          EXPECT_EQ(Numbers(paper[13]).back(), Numbers(screen[14]).back());
          break;
        case CharacterClass::MagicUser:
        case CharacterClass::Illusionist: {
          // The screen runs the spells on in lines, each followed by ", "; paper has one a line.
          ASSERT_EQ(screen.size(), 20u);
          ASSERT_EQ(paper.size(), 22u);
          std::string run;
          for (std::size_t line = 15; line < 19; ++line) run += screen[line];
          std::vector<std::string> shown;
          // Each pass takes the text up to the next ", " and moves on behind it. "Read Magic,
          // Sleep, " gives pieces at 0 and 12; from 19 no separator is found and the loop ends.
          // Since a separator follows the last spell too, nothing is lost, and Trimmed removes any
          // indent left where two lines were joined.
          for (std::size_t at = 0, comma; (comma = run.find(", ", at)) != std::string::npos;
               at = comma + 2) {
            shown.push_back(Trimmed(std::string_view(run).substr(at, comma - at)));
          }
          std::vector<std::string> printed;
          for (std::size_t line = 14; line < 21; ++line) printed.push_back(Trimmed(paper[line]));
          // Compared as lists, not as sets, so the spells must also stand in the same order, with
          // Read Magic first on both.
          EXPECT_EQ(printed, shown);
          EXPECT_EQ(Numbers(paper[21]), Numbers(screen[19])) << "spell points";
          break;
        }
        case CharacterClass::Thief:
        case CharacterClass::Monk: {
          // Starts behind the common block, which also has lines with a colon and a single number,
          // such as the weight. Keying by name lets the two sheets be compared without regard to
          // the order of their lines.
          const std::map<std::string, long> printed = SkillsByName(paper, 13);
          // Without this check two empty maps would be equal, and the comparison below would pass
          // with no skill read at all. The Monk has six because pick pockets is not printed.
          EXPECT_EQ(printed.size(), row.characterClass == CharacterClass::Thief ? 7u : 6u);
          EXPECT_EQ(printed, SkillsByName(screen, 14));
          break;
        }
        default:
          break;  // fixed lines only
      }
    }
  }
  // Guards the test itself: if no roll had an exceptional strength, the strength lines would have
  // matched without that form ever being compared.
  EXPECT_GT(exceptionalShown, 0) << "no roll reached exceptional strength; try more seeds";
}
