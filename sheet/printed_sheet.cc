#include "sheet/printed_sheet.h"

#include <span>
#include <string_view>

#include "sheet/barbarian_abilities.h"
#include "sheet/sheet_lines.h"

namespace {

// ---- Class sections: fixed lines ----

constexpr std::string_view kAssassinLines[] = {
    "   Assassin Abilities :",
    "     Disguise",
    "     +4 to Backstab",
    "     Double damage to Backstab",
    "     Thieving Abilities start at 3rd level",
};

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
constexpr std::string_view kDruidSaveLine = "  +2 Save vs. fire & lightning";

constexpr std::string_view kSpellsPerDayLabel = "  1st level Spells per day : ";
constexpr std::string_view kThievingHeading = "  Thieving Abilities :";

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
static_assert(kSavingThrowLayout.itemColumn <= kDeepestSavingThrowColumn);

bool PrintCommonBlock(const CharacterRecord& character, std::string_view adjective,
                      std::string_view className, LineWriter& printer) {
  if (!printer.text("Name :           ")
           .text(character.name)
           .text(", the ")
           .text(character.sex)
           .character(' ')
           .text(adjective)  // ends in a blank, so the class name follows directly
           .text(className)
           .endLine()) {
    return false;
  }

  WriteScore("Strength :       ", character.strength, printer);
  // A printer that refused the score gets nothing more of the line.
  if (printer.failed()) return false;
  if (character.strength == 18 && IsWarrior(character.characterClass)) {
    printer.character('/').number(character.tail.exceptionalStrength, kScoreColumns);
  }
  if (!printer.endLine()) return false;

  WriteScore("Intelligence :   ", character.intelligence, printer);
  if (!WriteValueLine("   THAC0 :        ", character.thac0, 0, printer)) return false;
  // The plus sign belongs to the label and is printed whatever the bonus.
  WriteScore("Wisdom :         ", character.wisdom, printer);
  if (!WriteValueLine("   Damage Bonus : +", character.damageBonus, 0, printer)) return false;
  WriteScore("Dexterity :      ", character.dexterity, printer);
  if (!WriteValueLine("   AC Bonus/Penalty : ", character.acBonus, 0, printer)) return false;
  WriteScore("Constitution :   ", character.constitution, printer);
  if (!WriteValueLine("   Hp Bonus/Penalty : ", character.hpBonus, 0, printer)) return false;

  return WriteSavingThrowLines(character, kSavingThrowLayout, printer) &&
         printer.text("Special Abilities : ").endLine();
}

constexpr std::string_view kSpellbookHeading[] = {"  Spellbook :", "     Read Magic"};

bool PrintSpellbook(const SpellPointsAndBook& spells, LineWriter& printer) {
  if (!WriteLines(kSpellbookHeading, printer)) return false;
  for (const SpellText& spell : spells.spellbook) {
    if (!printer.text("     ").text(spell).endLine()) return false;
  }
  return true;
}

// Both Magic-User and Illusionist print their spell points: the paper is the only copy of
// the character that outlasts the run.
bool PrintSpellbookAndPoints(const SpellPointsAndBook& spells, LineWriter& printer) {
  return PrintSpellbook(spells, printer) &&
         WriteValueLine("  Spell Points per day : ", spells.spellPoints, 0, printer);
}

void PrintClassSection(const CharacterRecord& character, LineWriter& printer) {
  const ClassTail& tail = character.tail;
  switch (character.characterClass) {
    case CharacterClass::Cleric:
      WriteValueLine(kSpellsPerDayLabel, tail.spellsPerDay, 0, printer);
      return;
    case CharacterClass::Druid:
      if (WriteValueLine(kSpellsPerDayLabel, tail.spellsPerDay, 0, printer)) {
        WriteLines({&kDruidSaveLine, 1}, printer);
      }
      return;
    case CharacterClass::Fighter:
      return;
    case CharacterClass::Ranger:
      WriteLines(kRangerLines, printer);
      return;
    case CharacterClass::Barbarian:
      WriteLines(kBarbarianAbilities, printer);
      return;
    case CharacterClass::Paladin:
      WriteLines(kPaladinLines, printer);
      return;
    case CharacterClass::Cavalier:
      WriteLines(kCavalierLines, printer);
      return;
    case CharacterClass::MagicUser:
    case CharacterClass::Illusionist:
      PrintSpellbookAndPoints(tail.spells, printer);
      return;
    case CharacterClass::Thief:
      if (WriteLines({&kThievingHeading, 1}, printer)) {
        WriteSkillLines(kThiefSkillLabels, kThiefSkillIndent, tail.thiefSkills, printer, '%');
      }
      return;
    case CharacterClass::Assassin:
      WriteLines(kAssassinLines, printer);
      return;
    case CharacterClass::Monk:
      if (WriteLines(kMonkLines, printer)) {
        WriteSkillLines(kMonkSkillLabels, kMonkSkillIndent, tail.thiefSkills, printer, '%');
      }
      return;
  }
}

}  // namespace

void PrintCharacterSheet(CharacterRecord character, TextChannel& printer) {
  const std::string_view className = classDisplayName(character.characterClass);
  const std::string_view adjective = raceAdjective(character.race);
  LineWriter out(printer);
  if (!PrintCommonBlock(character, adjective, className, out)) return;
  PrintClassSection(character, out);
}
