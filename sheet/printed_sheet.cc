/*
 * Prints a finished character on paper in two parts: the block that all classes share, then a
 * section picked by class. PrintCharacterSheet puts one LineWriter over the printer's channel and
 * hands it to both parts in that order. Labels, fixed texts and indents are compile-time
 * constants, and the room asked for in each compose call is a compile-time upper bound on what its
 * lambda writes. A refused line travels back as false, and a piece that follows another runs only
 * if the one before it returned true.
 */
#include "sheet/printed_sheet.h"

#include <span>
#include <string_view>

#include "sheet/barbarian_abilities.h"
#include "sheet/common_block.h"
#include "sheet/sheet_lines.h"
#include "sheet/skill_lines.h"

namespace {

// ---- Class sections: fixed lines ----

constexpr std::string_view kAssassinLines[] = {
    "   Assassin Abilities :",
    "     Disguise",
    "     +4 to Backstab",
    "     Double damage to Backstab",
    "     Thieving Abilities start at 3rd level",
};

// The wording differs from the screen's kPaladinLines, as in healing per level against healing
// once a day, so an edit here leaves the screen as it is.
constexpr std::string_view kPaladinLines[] = {
    "   Paladin Abilities : ",
    "     Lay on hands for 2 hp/level of healing",
    "     Cure Disease once/week",
    "     Immune to Disease",
    "     Detect Evil to 60 feet",
    "     Save at +2",
    "     Protection from Evil in a 1\" radius",
};

constexpr std::string_view kCavalierLines[] = {
    "   Cavalier Abilities : ",
    "     +1 to hit with lance",
    "     90% immune to mind-affecting spells",
    "     Immune to fear",
    "     1\" radius protection from fear to allied creatures",
    "     save vs. illusion at +2",
};

constexpr std::string_view kRangerLines[] = {
    "   Ranger Abilities : ",
    "     Tracking",
    "     +1/level to damage vs. giant class creatures",
};

constexpr std::string_view kMonkLines[] = {
    "   Monk Abilities : ",
    "      Movement Rate 150'/round",
    "      Open Hand attacks for 1-3 hp damage",
};

// The Druid's save is printed as well as shown, so the paper keeps it.
constexpr std::string_view kDruidSaveLine[] = {"  +2 Save vs. fire & lightning"};

constexpr std::string_view kSpellsPerDayLabel = "  1st level Spells per day : ";
constexpr std::string_view kThievingHeading[] = {"  Thieving Abilities :"};

// The Thief's skill lines stand one blank nearer the edge than on the screen; the Monk's are
// where the screen has them.
constexpr int kThiefSkillIndent = 4;
constexpr int kMonkSkillIndent = 6;

// ---- The two parts of the sheet ----

// The heading stands under "THAC0 :", the items two columns further in.
constexpr SavingThrowLayout kSavingThrowLayout = {
    .headingColumn = 22,
    .itemColumn = 24,
    .hitPointColumns = kScoreColumns,
    .feetColumns = 1,
    .footMark = "' ",
    .inchMark = "\"",
};

// The first label of a line takes 17 columns and the score two; the three blanks that open the
// THAC0 label then bring its text to column 22, counted from 0, which is headingColumn above.
// Changing those blanks means changing both saving throw columns too.
constexpr CommonBlockLayout kCommonBlockLayout = {
    .thac0Label = "   THAC0 :        ",
    .damageBonusLabel = "   Damage Bonus : +",
    .acBonusLabel = "   AC Bonus/Penalty : ",
    .hpBonusLabel = "   Hp Bonus/Penalty : ",
    .savingThrows = kSavingThrowLayout,
};

// Each part is composed whole and printed a line at a time; printing stops at the first line
// the printer refuses, and each returns false from then on.
bool PrintCommonBlock(const CharacterRecord& character, LineWriter& printer) {
  return printer.compose<kMostCommonBlockBytes<kCommonBlockLayout>>(
      [&](LineCursor& out) { WriteCommonBlock<kCommonBlockLayout>(character, out); });
}

// Label is a template argument so that its length is a constant where compose needs the room; a
// function parameter could not give that.
template <const std::string_view& Label>
bool PrintValueLine(int value, LineWriter& printer) {
  return printer.compose<MostValueLineBytes(Label)>(
      [&](LineCursor& out) { WriteValueLine(Label, value, 0, out); });
}

constexpr std::string_view kSpellbookHeading[] = {"  Spellbook :", "     Read Magic"};
constexpr std::string_view kSpellIndent = "     ";
constexpr std::string_view kSpellPointsLabel = "  Spell Points per day : ";

bool PrintSpellbook(const SpellPointsAndBook& spells, LineWriter& printer) {
  if (!WriteFixedLines<kSpellbookHeading>(printer)) return false;
  // One entry a line, so the bound is counted per entry: the indent, the longest stored spell and
  // a line end.
  return printer.compose<kSpellbookSize*(
      kSpellIndent.size() + LineCursor::kStoredTextReach<SpellText::kMaxLength> + kLineEndReach)>(
      [&](LineCursor& out) {
        for (const SpellText& spell : spells.spellbook)
          out.text(kSpellIndent).text(spell).endLine();
      });
}

// Both Magic-User and Illusionist print their spell points: the paper is the only copy of
// the character that outlasts the run.
bool PrintSpellbookAndPoints(const SpellPointsAndBook& spells, LineWriter& printer) {
  // The && keeps the points off the paper once a spellbook line has been refused.
  return PrintSpellbook(spells, printer) &&
         PrintValueLine<kSpellPointsLabel>(spells.spellPoints, printer);
}

template <int Indent>
bool PrintSkills(std::span<const SkillLabel> labels, const ThiefSkills& skills,
                 LineWriter& printer) {
  // The room is counted for all seven skill labels at full width, so the Monk's six lines fit as
  // well. Each value gets a '%' here, which the screen leaves out.
  return printer.compose<kMostSkillLinesBytes>(
      [&](LineCursor& out) { WriteSkillLines<Indent>(labels, skills, out, '%'); });
}

void PrintClassSection(const CharacterRecord& character, LineWriter& printer) {
  const ClassTail& tail = character.tail;
  // There is no default case, so a class added to the enumeration prints nothing here until it
  // gets a case of its own. Each case reads only the tail member that goes with its class. The
  // result of the last piece is dropped because nothing is printed after it.
  switch (character.characterClass) {
    case CharacterClass::Cleric:
      PrintValueLine<kSpellsPerDayLabel>(tail.spellsPerDay, printer);
      return;
    case CharacterClass::Druid:
      if (PrintValueLine<kSpellsPerDayLabel>(tail.spellsPerDay, printer)) {
        WriteFixedLines<kDruidSaveLine>(printer);
      }
      return;
    case CharacterClass::Fighter:
      return;
    case CharacterClass::Ranger:
      WriteFixedLines<kRangerLines>(printer);
      return;
    case CharacterClass::Barbarian:
      WriteFixedLines<kBarbarianAbilities>(printer);
      return;
    case CharacterClass::Paladin:
      WriteFixedLines<kPaladinLines>(printer);
      return;
    case CharacterClass::Cavalier:
      WriteFixedLines<kCavalierLines>(printer);
      return;
    case CharacterClass::MagicUser:
    case CharacterClass::Illusionist:
      PrintSpellbookAndPoints(tail.spells, printer);
      return;
    case CharacterClass::Thief:
      if (WriteFixedLines<kThievingHeading>(printer)) {
        PrintSkills<kThiefSkillIndent>(kThiefSkillLabels, tail.thiefSkills, printer);
      }
      return;
    case CharacterClass::Assassin:
      WriteFixedLines<kAssassinLines>(printer);
      return;
    case CharacterClass::Monk:
      if (WriteFixedLines<kMonkLines>(printer)) {
        PrintSkills<kMonkSkillIndent>(kMonkSkillLabels, tail.thiefSkills, printer);
      }
      return;
  }
}

}  // namespace

void PrintCharacterSheet(CharacterRecord character, TextChannel& printer) {
  LineWriter out(printer);
  if (!PrintCommonBlock(character, out)) return;
  PrintClassSection(character, out);
}
