#include "sheet/printed_sheet.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "sheet/barbarian_abilities.h"

namespace {

// Field widths of the common block. Scores always take two columns, so the second-column
// labels of the ability lines all begin in column 20.
constexpr int kScoreColumns = 2;
constexpr int kFeetColumns = 1;
constexpr int kWeightColumns = 3;

constexpr char kInchMark = '"';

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

// ---- Class sections: percentages, in the order printed (not the order stored) ----

struct SkillLine {
  std::string_view label;
  std::int8_t ThiefSkills::*percentage;
};

constexpr SkillLine kThiefSkillLines[] = {
    {"    Pick Pockets :      ", &ThiefSkills::pickPockets},
    {"    Open Locks :        ", &ThiefSkills::openLocks},
    {"    Find/Remove Traps : ", &ThiefSkills::findRemoveTraps},
    {"    Move Silently :     ", &ThiefSkills::moveSilently},
    {"    Hide in Shadows :   ", &ThiefSkills::hideInShadows},
    {"    Hear Noise :        ", &ThiefSkills::hearNoise},
    {"    Climb Walls :       ", &ThiefSkills::climbWalls},
};

// A Monk has no pick pockets: whatever that slot holds is never printed.
constexpr SkillLine kMonkSkillLines[] = {
    {"      Open Locks :        ", &ThiefSkills::openLocks},
    {"      Find/Remove Traps : ", &ThiefSkills::findRemoveTraps},
    {"      Move Silently :     ", &ThiefSkills::moveSilently},
    {"      Hide in Shadows :   ", &ThiefSkills::hideInShadows},
    {"      Hear Noise :        ", &ThiefSkills::hearNoise},
    {"      Climb Walls :       ", &ThiefSkills::climbWalls},
};

// ---- Line helpers: each returns false once the printer has refused anything ----

bool EndLine(TextChannel& printer) {
  printer.endLine();
  return !printer.failed();
}

bool PrintLines(std::span<const std::string_view> lines, TextChannel& printer) {
  for (std::string_view line : lines) {
    printer.writeText(line);
    if (!EndLine(printer)) return false;
  }
  return true;
}

bool PrintValueLine(std::string_view label, long value, int width, TextChannel& printer) {
  printer.writeText(label);
  printer.writeNumber(value, width);
  return EndLine(printer);
}

// An ability score, then a second label and its value as is.
bool PrintScorePairLine(std::string_view label, long score, std::string_view secondLabel,
                        long value, TextChannel& printer) {
  printer.writeText(label);
  printer.writeNumber(score, kScoreColumns);
  printer.writeText(secondLabel);
  printer.writeNumber(value);
  return EndLine(printer);
}

bool PrintSkillLines(std::span<const SkillLine> lines, const ThiefSkills& skills,
                     TextChannel& printer) {
  for (const SkillLine& line : lines) {
    printer.writeText(line.label);
    printer.writeNumber(skills.*line.percentage);
    printer.writeChar('%');
    if (!EndLine(printer)) return false;
  }
  return true;
}

// ---- The two parts of the sheet ----

bool PrintCommonBlock(const CharacterRecord& character, std::string_view adjective,
                      std::string_view className, TextChannel& printer) {
  printer.writeText("Name :           ");
  printer.writeText(character.name.view());
  printer.writeText(", the ");
  printer.writeText(character.sex.view());
  printer.writeChar(' ');
  printer.writeText(adjective);  // ends in a blank, so the class name follows directly
  printer.writeText(className);
  if (!EndLine(printer)) return false;

  printer.writeText("Strength :       ");
  printer.writeNumber(character.strength, kScoreColumns);
  // A printer that refused the score gets nothing more of the line.
  if (printer.failed()) return false;
  if (character.strength == 18 && IsWarrior(character.characterClass)) {
    printer.writeChar('/');
    printer.writeNumber(character.tail.exceptionalStrength, kScoreColumns);
  }
  if (!EndLine(printer)) return false;

  if (!PrintScorePairLine("Intelligence :   ", character.intelligence,
                          "   THAC0 :        ", character.thac0, printer) ||
      !PrintScorePairLine("Wisdom :         ", character.wisdom, "   Damage Bonus : +",
                          character.damageBonus, printer) ||
      !PrintScorePairLine("Dexterity :      ", character.dexterity,
                          "   AC Bonus/Penalty : ", character.acBonus, printer) ||
      !PrintScorePairLine("Constitution :   ", character.constitution,
                          "   Hp Bonus/Penalty : ", character.hpBonus, printer) ||
      !PrintValueLine("Charisma :       ", character.charisma, kScoreColumns, printer) ||
      !PrintValueLine("Comeliness :     ", character.comeliness, kScoreColumns, printer) ||
      !PrintValueLine("Hit Points :     ", character.hitPoints, kScoreColumns, printer) ||
      !PrintValueLine("AC w/out Armor : ", character.armorClass, kScoreColumns, printer)) {
    return false;
  }

  printer.writeText("Height :         ");
  printer.writeNumber(character.heightFeet, kFeetColumns);
  printer.writeText("' ");
  printer.writeNumber(character.heightInches, kScoreColumns);
  printer.writeChar(kInchMark);
  if (!EndLine(printer)) return false;

  printer.writeText("Weight :         ");
  printer.writeNumber(character.weight, kWeightColumns);
  printer.writeChar('#');
  if (!EndLine(printer)) return false;

  printer.writeText("Special Abilities : ");
  return EndLine(printer);
}

bool PrintSpellbook(const SpellPointsAndBook& spells, TextChannel& printer) {
  printer.writeText("  Spellbook :");
  if (!EndLine(printer)) return false;
  printer.writeText("     Read Magic");
  if (!EndLine(printer)) return false;
  for (const SpellText& spell : spells.spellbook) {
    printer.writeText("     ");
    printer.writeText(spell.view());
    if (!EndLine(printer)) return false;
  }
  return true;
}

// Both Magic-User and Illusionist print their spell points: the paper is the only copy of
// the character that outlasts the run.
bool PrintSpellbookAndPoints(const SpellPointsAndBook& spells, TextChannel& printer) {
  return PrintSpellbook(spells, printer) &&
         PrintValueLine("  Spell Points per day : ", spells.spellPoints, 0, printer);
}

void PrintClassSection(const CharacterRecord& character, TextChannel& printer) {
  const ClassTail& tail = character.tail;
  switch (character.characterClass) {
    case CharacterClass::Cleric:
      PrintValueLine("  1st level Spells per day : ", tail.spellsPerDay, 0, printer);
      return;
    case CharacterClass::Druid:
      if (PrintValueLine("  1st level Spells per day : ", tail.spellsPerDay, 0, printer)) {
        PrintLines({&kDruidSaveLine, 1}, printer);
      }
      return;
    case CharacterClass::Fighter:
      return;
    case CharacterClass::Ranger:
      PrintLines(kRangerLines, printer);
      return;
    case CharacterClass::Barbarian:
      PrintLines(kBarbarianAbilities, printer);
      return;
    case CharacterClass::Paladin:
      PrintLines(kPaladinLines, printer);
      return;
    case CharacterClass::Cavalier:
      PrintLines(kCavalierLines, printer);
      return;
    case CharacterClass::MagicUser:
    case CharacterClass::Illusionist:
      PrintSpellbookAndPoints(tail.spells, printer);
      return;
    case CharacterClass::Thief:
      printer.writeText("  Thieving Abilities :");
      if (EndLine(printer)) PrintSkillLines(kThiefSkillLines, tail.thiefSkills, printer);
      return;
    case CharacterClass::Assassin:
      PrintLines(kAssassinLines, printer);
      return;
    case CharacterClass::Monk:
      if (PrintLines(kMonkLines, printer)) {
        PrintSkillLines(kMonkSkillLines, tail.thiefSkills, printer);
      }
      return;
  }
}

}  // namespace

void PrintCharacterSheet(CharacterRecord character, TextChannel& printer) {
  const std::string_view className = classDisplayName(character.characterClass);
  const std::string_view adjective = raceAdjective(character.race);
  if (!PrintCommonBlock(character, adjective, className, printer)) return;
  PrintClassSection(character, printer);
}
