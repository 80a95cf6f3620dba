/*
 * Checks the character sheet drawn on the console, using records filled in by hand, so no dice are
 * rolled. One stock character is copied and altered for each case and drawn through a fake console
 * device, and the text after the last clear is cut into lines for comparison. The opening lines
 * are common to all classes, and their fixed number separates them from the class's own block,
 * which has its own table of expected text. Other tests cover the clear at the start, field widths
 * and signs, and the percentile beside a Strength of 18.
 */
#include "sheet/screen_sheet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// Counts the waiting line, the name, seven abilities, hit points, armour class, height, weight and
// the Special Abilities heading. The heading is therefore at index 13 and a class's own lines
// start at index 14. Adding a common line means changing this and the line numbers used in the
// tables below.
constexpr std::size_t kCommonLines = 14;

// A Human Fighter with no score of 18; the tail holds 2 spells per day, which only a Cleric's
// or Druid's sheet may show.
CharacterRecord Bork() {
  // The values are set directly, not worked out from each other, so a test may change one field
  // and leave the related ones as they are.
  CharacterRecord r{};
  r.name.assign("Bork");
  r.sex.assign("Male");
  r.race = Race::Human;
  r.characterClass = CharacterClass::Fighter;
  r.strength = 16;
  r.intelligence = 16;
  r.wisdom = 11;
  r.dexterity = 16;
  r.constitution = 15;
  r.charisma = 10;
  r.comeliness = 12;
  r.hitPoints = 10;
  r.hpBonus = 1;
  r.acBonus = -2;
  r.armorClass = 8;
  r.heightFeet = 5;
  r.heightInches = 11;
  r.weight = 180;
  r.thac0 = 20;
  r.damageBonus = 1;
  // The tail's members share storage, and the class decides which one is meaningful. Classes that
  // get no tail of their own in BorkAs keep this 2, so a spell line appearing on a Ranger's or
  // Paladin's sheet would fail that class's block.
  r.tail.spellsPerDay = 2;
  // Stored in the order the sheet lists them: paralyzation, petrification, rod, breath weapon,
  // spell. The last two are both 17.
  r.savingThrows = {14, 15, 16, 17, 17};
  return r;
}

// The screen after the sheet, as lines.
Lines ShowSheet(const CharacterRecord& record) {
  // A new device and console for each sheet, so nothing from an earlier case can remain in the
  // output.
  FakeConsoleDevice device;
  Console console(device);
  ShowCharacterSheet(record, console);
  console.flush();
  // The newline that ends the sheet does not produce an extra empty line: a Fighter's sheet splits
  // into exactly 14.
  return SplitLines(AfterLastClear(device.output()));
}

// Fills the book from its first slot in the order given and leaves later slots untouched. The list
// must fit the book; both callers pass six spells. Read Magic is not stored, yet the sheet is
// expected to list it first, so it must not be added here. The 6 points are a fixed value for the
// sheet to show.
void Store(SpellPointsAndBook& book, std::initializer_list<std::string_view> spells) {
  int i = 0;
  for (std::string_view spell : spells) book.spellbook[i++].assign(spell);
  book.spellPoints = 6;
}

// Bork as each class, with the tail the rules would give him: the first six spells of the
// class's list, or the thieving percentages of his Dexterity 16.
CharacterRecord BorkAs(CharacterClass characterClass) {
  // Works on a copy of Bork, so scores and common fields are the same for every class. The class
  // is set along with the tail member that belongs to it, because the sheet picks the member by
  // class; a mismatch would show another member's bytes.
  CharacterRecord r = Bork();
  r.characterClass = characterClass;
  if (characterClass == CharacterClass::MagicUser) {
    Store(r.tail.spells,
          {"Unseen Servant", "Detect Magic", "Magic Missile", "Light", "Shield", "Cantrip"});
  } else if (characterClass == CharacterClass::Illusionist) {
    Store(r.tail.spells,
          {"Spook", "Chromatic Orb", "Hypnotism", "Color Spray", "Dancing Lights", "Darkness"});
  } else if (characterClass == CharacterClass::Thief || characterClass == CharacterClass::Monk) {
    // (stored order: pick pockets, open locks, hide, hear, move, climb, traps)
    r.tail.thiefSkills = {30, 30, 10, 10, 15, 85, 20};
  }
  return r;
}

Lines ClassBlock(const Lines& sheet) {
  // Without this check, stepping 14 lines into a shorter sheet would move the iterator past the
  // end. A Fighter's complete sheet gives an empty block too, so the caller has to check the size
  // separately.
  if (sheet.size() < kCommonLines) return {};
  return Lines(sheet.begin() + kCommonLines, sheet.end());
}

// Bork's block as each class, with the tail of BorkAs.
Lines ExpectedBlock(CharacterClass characterClass) {
  // There is no default case, so a compiler that checks enum switches can point out a class added
  // without a block. The empty return at the end covers values outside the enum.
  switch (characterClass) {
    case CharacterClass::Cleric:
      // The 2 comes from the tail set in Bork and follows the colon directly, with no blank.
      return {"  Spells per day :2"};
    case CharacterClass::Druid:
      return {"  Spells per day :2", "  +2 Save vs. fire & lightning"};
    case CharacterClass::Fighter:
      return {};
    case CharacterClass::Ranger:
      return {"   Tracking", "   +1/level to damage vs. giant class creatures"};
    case CharacterClass::Barbarian:
      return {
          "   Barbarian Abilities :",
          "      +4 save vs. poison",
          "      +3 save vs. paralyzation, death magic, and polymorph",
          "      +2 save vs. rod, staff, wand, and breath weapon",
          "      Climb Cliffs & Trees :         85%",
          "      Hide in Natural Surroundings : 25%",
          "      Detect Illusion :               5%",
          "      Detect Magic :                 25%",
      };
    case CharacterClass::Paladin:
      return {
          "   Paladin Abilities :",
          "     Lay on hands for 2 hp of healing once/day",
          "     Cure Disease once/week",
          "     Immune to Disease",
          "     Detect Evil to 60 feet",
          "     Protection from Evil in 1\" radius",
          "     save at +2",
      };
    case CharacterClass::Cavalier:
      return {
          "   Cavalier Abilities :",
          "     +1 to hit with lance",
          "     90% immune to mind-affecting spells",
          "     Immune to fear",
          "     1\" radius protection from fear to allied creatures",
          "     +2 save vs. illusion",
      };
    // Six stored spells plus Read Magic make seven entries at two to a line, hence four lines, the
    // last holding a single spell. With the heading and the points line the block has six lines.
    case CharacterClass::MagicUser:
      return {
          "   Spellbook :",
          "       Read Magic, Unseen Servant, ",
          "       Detect Magic, Magic Missile, ",
          "       Light, Shield, ",
          "       Cantrip, ",
          "   Spell Points : 6",
      };
    case CharacterClass::Illusionist:
      return {
          "   Spellbook :",
          "       Read Magic, Spook, ",
          "       Chromatic Orb, Hypnotism, ",
          "       Color Spray, Dancing Lights, ",
          "       Darkness, ",
          "   Spell Points : 6",
      };
    // The display order differs from the stored order: the 20 for traps is stored last but shown
    // third, and the 15 for moving silently is stored fifth but shown fourth.
    case CharacterClass::Thief:
      return {
          "     Pick Pockets :      30", "     Open Locks :        30",
          "     Find/Remove Traps : 20", "     Move Silently :     15",
          "     Hide in Shadows :   10", "     Hear Noise :        10",
          "     Climb Walls :       85",
      };
    case CharacterClass::Assassin:
      return {
          "   Assassin Abilities :",
          "      Disguise",
          "      +4 to hit for backstab",
          "      double damage for backstab",
          "      Thieving abilities start at 3rd level",
      };
    // Uses the same stored percentages as the Thief but shows six of the seven, leaving out Pick
    // Pockets, and indents them one column further.
    case CharacterClass::Monk:
      return {
          "   Monk Abilities :",
          "      Movement Rate 150'/round",
          "      Open Hand attack for 1-3 hp damage",
          "      Open Locks :        30",
          "      Find/Remove Traps : 20",
          "      Move Silently :     15",
          "      Hide in Shadows :   10",
          "      Hear Noise :        10",
          "      Climb Walls :       85",
      };
  }
  return {};
}

}  // namespace

TEST(ScreenSheet, ClearsThenWritesTheCommonBlock) {
  CharacterRecord record = Bork();
  FakeConsoleDevice device;
  // Puts six keys in the input before drawing. If the sheet read any of them, the count of unread
  // keys at the end would be below 6.
  device.type("unread");
  Console console(device);
  ShowCharacterSheet(record, console);
  console.flush();

  const std::string& screen = device.output();
  // With a start position of 0, rfind can match only at index 0, so this is a starts-with test.
  // Text written ahead of the clear would make it return npos and fail.
  EXPECT_EQ(screen.rfind(FakeConsoleDevice::kClear, 0), 0u) << "the sheet starts on a clear screen";
  const Lines expected = {
      "Thank you for waiting.  Your character is finished :",
      "Name :           Bork, the Male Human Fighter",
      "Strength :       16",
      "Intelligence :   16       THAC0 :        20",
      "Wisdom :         11       Damage Bonus : +1",
      "Dexterity :      16       AC Bonus :     -2",
      "Constitution :   15       hp bonus :     1",
      "Charisma :       10       Saving Throws :",
      "Comeliness :     12         Paralyzation, Poison, Death Magic : 14",
      "Hit Points :      10        Petrification, Polymorph :          15",
      "AC w/out Armor :  8         Rod, Staff, Wand :                  16",
      "Height :          5 ' 11 \"  Breath Weapon :                     17",
      "Weight :         180#       Spell :                             17",
      "Special Abilities : ",
  };
  // Compares the joined text instead of separate lines, so the line end after the last line, which
  // places the cursor, is checked as well.
  EXPECT_EQ(AfterLastClear(screen), JoinLines(expected))
      << "a Fighter's sheet ends with the Special Abilities line, cursor on the line below";
  EXPECT_EQ(device.unread(), 6u) << "the sheet waits for no key";
}

TEST(ScreenSheet, EachClassGetsItsBlock) {
  struct Case {
    CharacterClass characterClass;
    // The full length of the sheet, 14 plus the class block, written out as a second check on
    // ExpectedBlock: the Monk's nine lines make 23, and the Fighter's none leave 14.
    std::size_t lineCount;
  };
  const Case cases[] = {
      {CharacterClass::Cleric, 15},      {CharacterClass::Druid, 16},
      {CharacterClass::Fighter, 14},     {CharacterClass::Ranger, 16},
      {CharacterClass::Barbarian, 22},   {CharacterClass::Paladin, 21},
      {CharacterClass::Cavalier, 20},    {CharacterClass::MagicUser, 20},
      {CharacterClass::Illusionist, 20}, {CharacterClass::Thief, 21},
      {CharacterClass::Assassin, 19},    {CharacterClass::Monk, 23},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(classDisplayName(row.characterClass));
    const Lines sheet = ShowSheet(BorkAs(row.characterClass));
    EXPECT_EQ(sheet.size(), row.lineCount);
    // Fatal, because the lines below index into the sheet: the heading at 13 and the saving throw
    // lines at 7 to 12. It also ensures that an empty block means a class without one and not a
    // sheet cut short.
    ASSERT_GE(sheet.size(), kCommonLines);
    EXPECT_EQ(sheet[kCommonLines - 1], "Special Abilities : ");
    EXPECT_EQ(ClassBlock(sheet), ExpectedBlock(row.characterClass));
    // Keeps each line within the 80 columns of a standard text screen.
    for (const std::string& line : sheet) EXPECT_LE(line.size(), 80u) << line;
    // The lines that carry the saving throws end in their values, not in blanks.
    for (std::size_t line = 7; line < 13; ++line) EXPECT_NE(sheet[line].back(), ' ') << line;
  }
}

TEST(ScreenSheet, FieldsKeepTheirWidthsAndSigns) {
  struct Case {
    const char* note;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one
    // works only on the record it is given.
    void (*change)(CharacterRecord&);
    std::size_t line;  // from 1
    const char* expected;
  };
  // Scores and inches take two places and hit points and weight three, padded on the left, while
  // THAC0 and the bonuses are written without padding. The plus before the damage bonus is fixed
  // text, so -1 comes out as "+-1"; the other bonuses have no plus, and 2 is shown as "2".
  const Case cases[] = {
      {"single-digit scores get a blank", [](CharacterRecord& r) { r.intelligence = 3; }, 4,
       "Intelligence :    3       THAC0 :        20"},
      {"single-digit wisdom", [](CharacterRecord& r) { r.wisdom = 9; }, 5,
       "Wisdom :          9       Damage Bonus : +1"},
      {"damage bonus 0 keeps the plus", [](CharacterRecord& r) { r.damageBonus = 0; }, 5,
       "Wisdom :         11       Damage Bonus : +0"},
      {"negative damage bonus after the plus", [](CharacterRecord& r) { r.damageBonus = -1; }, 5,
       "Wisdom :         11       Damage Bonus : +-1"},
      {"positive ac bonus bare", [](CharacterRecord& r) { r.dexterity = 5, r.acBonus = 2; }, 6,
       "Dexterity :       5       AC Bonus :     2"},
      {"ac bonus 0", [](CharacterRecord& r) { r.acBonus = 0; }, 6,
       "Dexterity :      16       AC Bonus :     0"},
      {"negative hp bonus", [](CharacterRecord& r) { r.hpBonus = -1, r.constitution = 6; }, 7,
       "Constitution :    6       hp bonus :     -1"},
      {"single-digit charisma", [](CharacterRecord& r) { r.charisma = 7; }, 8,
       "Charisma :        7       Saving Throws :"},
      {"single-digit comeliness", [](CharacterRecord& r) { r.comeliness = 4; }, 9,
       "Comeliness :      4         Paralyzation, Poison, Death Magic : 14"},
      {"single-digit hit points", [](CharacterRecord& r) { r.hitPoints = 4; }, 10,
       "Hit Points :       4        Petrification, Polymorph :          15"},
      {"three-digit hit points", [](CharacterRecord& r) { r.hitPoints = 100; }, 10,
       "Hit Points :     100        Petrification, Polymorph :          15"},
      {"negative armour class", [](CharacterRecord& r) { r.armorClass = -2; }, 11,
       "AC w/out Armor : -2         Rod, Staff, Wand :                  16"},
      {"armour class 10", [](CharacterRecord& r) { r.armorClass = 10; }, 11,
       "AC w/out Armor : 10         Rod, Staff, Wand :                  16"},
      {"5 feet 0 inches", [](CharacterRecord& r) { r.heightFeet = 5, r.heightInches = 0; }, 12,
       "Height :          5 '  0 \"  Breath Weapon :                     17"},
      {"weight under 100", [](CharacterRecord& r) { r.weight = 65; }, 13,
       "Weight :          65#       Spell :                             17"},
      {"thac0 as is", [](CharacterRecord& r) { r.thac0 = 9; }, 4,
       "Intelligence :   16       THAC0 :        9"},
      {"empty name", [](CharacterRecord& r) { r.name.clear(); }, 2,
       "Name :           , the Male Human Fighter"},
      {"adjective runs into the class",
       [](CharacterRecord& r) {
         r.name.assign("Aeris Windsong");
         r.sex.assign("Female");
         r.race = Race::HalfElf;
         r.characterClass = CharacterClass::Ranger;
       },
       2, "Name :           Aeris Windsong, the Female Half-Elven Ranger"},
      {"nonsexed half-orc assassin",
       [](CharacterRecord& r) {
         r.sex.assign("Nonsexed");
         r.race = Race::HalfOrc;
         r.characterClass = CharacterClass::Assassin;
       },
       2, "Name :           Bork, the Nonsexed Half-Orcish Assassin"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    // A fresh Bork for each row, so one row's change cannot carry over into the next.
    CharacterRecord record = Bork();
    row.change(record);
    const Lines sheet = ShowSheet(record);
    // Lines are counted from 1 in the table, so a sheet with at least that many lines makes the
    // index line - 1 valid. Only that line is compared; side effects elsewhere on the sheet are
    // left to the other tests.
    ASSERT_GE(sheet.size(), row.line);
    EXPECT_EQ(sheet[row.line - 1], row.expected);
  }
}

TEST(ScreenSheet, ExceptionalStrengthOnlyForWarriorsWithEighteen) {
  struct Case {
    CharacterClass characterClass;
    int strength;
    int exceptional;
    const char* expected;
  };
  // The percentile needs both a warrior class and a Strength of exactly 18: 17 and 19 show none,
  // even with a 5 stored. It is padded to two places, so 5 appears as "/ 5", while 100 takes
  // three.
  const Case cases[] = {
      {CharacterClass::Fighter, 18, 5, "Strength :       18/ 5"},
      {CharacterClass::Fighter, 18, 100, "Strength :       18/100"},
      {CharacterClass::Fighter, 18, 63, "Strength :       18/63"},
      {CharacterClass::Ranger, 18, 5, "Strength :       18/ 5"},
      {CharacterClass::Barbarian, 18, 5, "Strength :       18/ 5"},
      {CharacterClass::Paladin, 18, 5, "Strength :       18/ 5"},
      {CharacterClass::Cavalier, 18, 5, "Strength :       18/ 5"},
      {CharacterClass::Fighter, 17, 5, "Strength :       17"},
      {CharacterClass::Fighter, 19, 5, "Strength :       19"},
      {CharacterClass::Fighter, 9, 5, "Strength :        9"},
      // The tail of these classes is another variant: its bytes must not show as a percentile.
      {CharacterClass::Cleric, 18, 5, "Strength :       18"},
      {CharacterClass::Druid, 18, 5, "Strength :       18"},
      {CharacterClass::Thief, 18, 5, "Strength :       18"},
      {CharacterClass::Assassin, 18, 5, "Strength :       18"},
      {CharacterClass::Monk, 18, 5, "Strength :       18"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(classDisplayName(row.characterClass)) + " " +
                 std::to_string(row.strength) + "/" + std::to_string(row.exceptional));
    CharacterRecord record = Bork();
    record.characterClass = row.characterClass;
    record.strength = static_cast<std::int8_t>(row.strength);
    // Written for every class on purpose. For a Cleric or a Thief the same storage belongs to
    // another member, so the 5 really is there and the sheet must leave it out because of the
    // class, not because the value is 0.
    record.tail.exceptionalStrength = static_cast<std::int8_t>(row.exceptional);
    const Lines sheet = ShowSheet(record);
    // Strength is the third line, index 2, after the waiting line and the name.
    ASSERT_GE(sheet.size(), 3u);
    EXPECT_EQ(sheet[2], row.expected);
  }
}
