#include "sheet/screen_sheet.h"

#include <span>
#include <string_view>

#include "sheet/barbarian_abilities.h"
#include "sheet/sheet_lines.h"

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
static_assert(kSavingThrowLayout.itemColumn <= kDeepestSavingThrowColumn);

// Lines 1 to 14. The labels of lines 2 to 13 are 17 columns wide, so each first value starts
// in column 18; the ability scores take two columns, which lines up the second column too.
void WriteCommonBlock(const CharacterRecord& record, LineWriter& screen) {
  screen.text("Thank you for waiting.  Your character is finished :").endLine();

  // The race adjective ends in a blank, so the class name follows it directly.
  screen.text("Name :           ")
      .text(record.name)
      .text(", the ")
      .text(record.sex)
      .character(' ')
      .text(raceAdjective(record.race))
      .text(classDisplayName(record.characterClass))
      .endLine();

  WriteScore("Strength :       ", record.strength, screen);
  // The tail holds exceptional strength only for a warrior with Strength 18.
  if (record.strength == 18 && IsWarrior(record.characterClass)) {
    screen.character('/').number(record.tail.exceptionalStrength, 2);
  }
  screen.endLine();

  WriteScore("Intelligence :   ", record.intelligence, screen);
  WriteValueLine("       THAC0 :        ", record.thac0, 0, screen);

  // The plus sign belongs to the label and stands whatever the bonus.
  WriteScore("Wisdom :         ", record.wisdom, screen);
  WriteValueLine("       Damage Bonus : +", record.damageBonus, 0, screen);

  WriteScore("Dexterity :      ", record.dexterity, screen);
  WriteValueLine("       AC Bonus :     ", record.acBonus, 0, screen);

  WriteScore("Constitution :   ", record.constitution, screen);
  WriteValueLine("       hp bonus :     ", record.hpBonus, 0, screen);

  WriteSavingThrowLines(record, kSavingThrowLayout, screen);
  screen.text("Special Abilities : ").endLine();
}

// The spellbook's heading, then Read Magic and the entries, each followed by ", ": Read Magic
// and entry 1 share the first line, then two entries a line.
void WriteSpellbook(const SpellPointsAndBook& book, TextChannel& screen) {
  LineWriter out(screen);
  out.text("   Spellbook :").endLine();
  out.text("       Read Magic, ");
  for (int i = 0; i < kSpellbookSize; ++i) {
    out.text(book.spellbook[i]).text(", ");
    if (i % 2 == 0) {
      out.endLine();
      out.text("       ");
    }
  }
  out.endLine();
  WriteValueLine("   Spell Points : ", book.spellPoints, 0, out);
}

// The Monk's skill lines stand one blank deeper than the Thief's.
constexpr int kThiefSkillIndent = 5;
constexpr int kMonkSkillIndent = 6;

void WriteSkills(std::span<const SkillLabel> labels, int indent, const ThiefSkills& skills,
                 TextChannel& screen) {
  LineWriter out(screen);
  WriteSkillLines(labels, indent, skills, out);
}

void WriteSpellsPerDay(const CharacterRecord& record, TextChannel& screen) {
  LineWriter out(screen);
  WriteValueLine("  Spells per day :", record.tail.spellsPerDay, 0, out);
}

// The fixed lines of a class block, before or without the lines of its values, in one copy.
template <const auto& Lines>
void WriteFixedLines(TextChannel& screen) {
  LineWriter out(screen);
  out.lines(kJoinedLines<Lines>.view());
}

// Reads only the tail variant of the record's class.
void WriteClassBlock(const CharacterRecord& record, TextChannel& screen) {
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
      WriteSkills(kThiefSkillLabels, kThiefSkillIndent, record.tail.thiefSkills, screen);
      break;
    case CharacterClass::Assassin:
      WriteFixedLines<kAssassinLines>(screen);
      break;
    case CharacterClass::Monk:
      WriteFixedLines<kMonkLines>(screen);
      WriteSkills(kMonkSkillLabels, kMonkSkillIndent, record.tail.thiefSkills, screen);
      break;
  }
}

}  // namespace

void ShowCharacterSheet(const CharacterRecord& record, Console& console) {
  console.clearScreen();
  TextChannel& screen = console.screen();
  {
    LineWriter out(screen);
    WriteCommonBlock(record, out);
  }
  WriteClassBlock(record, screen);
}
