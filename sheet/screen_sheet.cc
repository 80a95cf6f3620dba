/*
 * Clears the console and writes a finished character on its screen: a ready message with the
 * common block, then a block chosen by class. ShowCharacterSheet puts one LineWriter over the
 * screen channel, and both parts write through it in that order. Lines with values are composed
 * into room whose upper bound is fixed at compile time, while fixed lists go out as text joined at
 * compile time. The results of these writes are not looked at, so unlike the printed sheet a
 * refused line does not keep the later pieces from being tried.
 */
#include "sheet/screen_sheet.h"

#include <span>
#include <string_view>

#include "sheet/barbarian_abilities.h"
#include "sheet/common_block.h"
#include "sheet/sheet_lines.h"
#include "sheet/skill_lines.h"

namespace {

// The fixed lines of the class blocks, one text a line, leading blanks included.

constexpr std::string_view kDruidLines[] = {
    "  +2 Save vs. fire & lightning",
};

constexpr std::string_view kRangerLines[] = {
    "   Tracking",
    "   +1/level to damage vs. giant class creatures",
};

constexpr std::string_view kPaladinLines[] = {
    "   Paladin Abilities :",
    "     Lay on hands for 2 hp of healing once/day",
    "     Cure Disease once/week",
    "     Immune to Disease",
    "     Detect Evil to 60 feet",
    "     Protection from Evil in 1\" radius",
    "     save at +2",
};

constexpr std::string_view kCavalierLines[] = {
    "   Cavalier Abilities :",
    "     +1 to hit with lance",
    "     90% immune to mind-affecting spells",
    "     Immune to fear",
    "     1\" radius protection from fear to allied creatures",
    "     +2 save vs. illusion",
};

constexpr std::string_view kAssassinLines[] = {
    "   Assassin Abilities :",
    "      Disguise",
    "      +4 to hit for backstab",
    "      double damage for backstab",
    "      Thieving abilities start at 3rd level",
};

constexpr std::string_view kMonkLines[] = {
    "   Monk Abilities :",
    "      Movement Rate 150'/round",
    "      Open Hand attack for 1-3 hp damage",
};

// The heading stands under "THAC0 :", the items two columns further in.
constexpr SavingThrowLayout kSavingThrowLayout = {
    .headingColumn = 26,
    .itemColumn = 28,
    .hitPointColumns = 3,
    .feetColumns = 2,
    .footMark = " ' ",
    .inchMark = " \"",
};

// Seven blanks open the THAC0 label. After a first label of 17 columns and a score of two, its
// text starts at column 26, counted from 0, where headingColumn puts the saving throw heading.
constexpr CommonBlockLayout kCommonBlockLayout = {
    .thac0Label = "       THAC0 :        ",
    .damageBonusLabel = "       Damage Bonus : +",
    .acBonusLabel = "       AC Bonus :     ",
    .hpBonusLabel = "       hp bonus :     ",
    .savingThrows = kSavingThrowLayout,
};

constexpr std::string_view kFinishedLine = "Thank you for waiting.  Your character is finished :";

// Lines 1 to 14: the line that says the character is ready, then the common block.
void WriteCommonLines(const CharacterRecord& record, LineWriter& screen) {
  // Message and common block share one compose call, so the room is the sum of both; a line added
  // to the lambda needs its bytes added here.
  screen.compose<kFinishedLine.size() + kLineEndReach + kMostCommonBlockBytes<kCommonBlockLayout>>(
      [&](LineCursor& out) {
        out.text(kFinishedLine).endLine();
        WriteCommonBlock<kCommonBlockLayout>(record, out);
      });
}

// The spellbook's heading, then Read Magic and the entries, each followed by ", ": Read Magic
// and entry 1 share the first line, then two entries a line; then the spell points.
constexpr std::string_view kSpellbookHeading = "   Spellbook :";
constexpr std::string_view kSpellIndent = "       ";
constexpr std::string_view kReadMagic = "Read Magic, ";
constexpr std::string_view kSpellPointsLabel = "   Spell Points : ";
// The number of line breaks is a bound: a line ends after each entry with an even index, three
// times for six entries, while 6 / 2 + 1 leaves room for four. The 2 added to each spell is its ",
// ".
constexpr std::size_t kMostSpellbookBytes =
    kSpellbookHeading.size() + kLineEndReach + kSpellIndent.size() + kReadMagic.size() +
    kSpellbookSize * (LineCursor::kStoredTextReach<SpellText::kMaxLength> + 2) +
    (kSpellbookSize / 2 + 1) * (kLineEndReach + kSpellIndent.size()) + kLineEndReach +
    MostValueLineBytes(kSpellPointsLabel);

void WriteSpellbook(const SpellPointsAndBook& book, LineWriter& screen) {
  screen.compose<kMostSpellbookBytes>([&](LineCursor& out) {
    out.text(kSpellbookHeading).endLine();
    out.text(kSpellIndent).text(kReadMagic);
    // With six entries the breaks come after indexes 0, 2 and 4, so the first entry joins Read
    // Magic, the next four stand in pairs and the sixth is alone. The line end after the loop
    // closes that last line; an odd count would leave it holding only the indent.
    for (int i = 0; i < kSpellbookSize; ++i) {
      out.text(book.spellbook[i]).text(", ");
      if (i % 2 == 0) out.endLine().text(kSpellIndent);
    }
    out.endLine();
    WriteValueLine(kSpellPointsLabel, book.spellPoints, 0, out);
  });
}

// The Monk's skill lines stand one blank deeper than the Thief's.
constexpr int kThiefSkillIndent = 5;
constexpr int kMonkSkillIndent = 6;

template <int Indent>
void WriteSkills(std::span<const SkillLabel> labels, const ThiefSkills& skills,
                 LineWriter& screen) {
  // No mark is passed, so the percentages stand without a '%'. At Indent 5 one of the six stored
  // blanks is dropped, which leaves 25 of a label's 26 characters before the value.
  screen.compose<kMostSkillLinesBytes>(
      [&](LineCursor& out) { WriteSkillLines<Indent>(labels, skills, out); });
}

constexpr std::string_view kSpellsPerDayLabel = "  Spells per day :";

void WriteSpellsPerDay(const CharacterRecord& record, LineWriter& screen) {
  screen.compose<MostValueLineBytes(kSpellsPerDayLabel)>([&](LineCursor& out) {
    WriteValueLine(kSpellsPerDayLabel, record.tail.spellsPerDay, 0, out);
  });
}

// Reads only the tail variant of the record's class.
void WriteClassBlock(const CharacterRecord& record, LineWriter& screen) {
  // A class without a case would get the common block alone, as the Fighter does.
  switch (record.characterClass) {
    case CharacterClass::Cleric:
      WriteSpellsPerDay(record, screen);
      break;
    case CharacterClass::Druid:
      WriteSpellsPerDay(record, screen);
      WriteFixedLines<kDruidLines>(screen);
      break;
    case CharacterClass::Fighter:
      break;
    case CharacterClass::Ranger:
      WriteFixedLines<kRangerLines>(screen);
      break;
    case CharacterClass::Barbarian:
      WriteFixedLines<kBarbarianAbilities>(screen);
      break;
    case CharacterClass::Paladin:
      WriteFixedLines<kPaladinLines>(screen);
      break;
    case CharacterClass::Cavalier:
      WriteFixedLines<kCavalierLines>(screen);
      break;
    case CharacterClass::MagicUser:
    case CharacterClass::Illusionist:
      WriteSpellbook(record.tail.spells, screen);
      break;
    case CharacterClass::Thief:
      WriteSkills<kThiefSkillIndent>(kThiefSkillLabels, record.tail.thiefSkills, screen);
      break;
    case CharacterClass::Assassin:
      WriteFixedLines<kAssassinLines>(screen);
      break;
    case CharacterClass::Monk:
      WriteFixedLines<kMonkLines>(screen);
      WriteSkills<kMonkSkillIndent>(kMonkSkillLabels, record.tail.thiefSkills, screen);
      break;
  }
}

}  // namespace

void ShowCharacterSheet(const CharacterRecord& record, Console& console) {
  // Clearing has to come before the first write, since it would wipe any line already shown.
  console.clearScreen();
  LineWriter out(console.screen());
  WriteCommonLines(record, out);
  WriteClassBlock(record, out);
}
