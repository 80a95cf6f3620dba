/*
 * Asks the user for a character's name, sex, race and class, and stores the answers in the record.
 * RunEntryDialogue puts the questions in that order, and the order matters: the race stored by
 * AskRace selects the class menu that AskClass shows. Each menu is a constant table that both
 * prints the entries and decodes the reply, the number typed being one more than the index of its
 * entry. Going back from the class menu restarts at the name, not at the race.
 */
#include "character/entry_dialogue.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

namespace {

// The race menu lists Elf before Gnome, unlike the race codes.
struct RaceEntry {
  std::string_view label;
  Race race;
};

// A position in this table is not a race code: typing 3 picks index 2, Race::Gnome, whose code is
// 1. The reply must therefore be looked up here and never cast to Race.
constexpr RaceEntry kRaceMenu[] = {
    {"Dwarf", Race::Dwarf},      {"Elf", Race::Elf},           {"Gnome", Race::Gnome},
    {"Half-Elf", Race::HalfElf}, {"Halfling", Race::Halfling}, {"Half-Orc", Race::HalfOrc},
    {"Human", Race::Human},
};

// The classes each race may take, in menu order (not code order); Cavalier comes last.
using C = CharacterClass;
// The order within each of these arrays decides which number picks which class, so moving an entry
// changes the menu and its replies together.
constexpr CharacterClass kDwarfClasses[] = {C::Cleric, C::Fighter, C::Paladin, C::Thief};
constexpr CharacterClass kGnomeClasses[] = {C::Cleric, C::Thief};
constexpr CharacterClass kElfClasses[] = {C::Cleric,   C::Druid,     C::Fighter,     C::Paladin,
                                          C::Ranger,   C::MagicUser, C::Illusionist, C::Thief,
                                          C::Assassin, C::Cavalier};
constexpr CharacterClass kHalfElfClasses[] = {C::Cleric, C::Druid,     C::Fighter,
                                              C::Ranger, C::MagicUser, C::Illusionist,
                                              C::Thief,  C::Assassin,  C::Cavalier};
constexpr CharacterClass kHalflingClasses[] = {C::Fighter, C::Thief};
constexpr CharacterClass kHalfOrcClasses[] = {C::Cleric, C::Fighter, C::Thief, C::Assassin};
constexpr CharacterClass kHumanClasses[] = {C::Cleric, C::Druid,     C::Fighter,   C::Paladin,
                                            C::Ranger, C::Barbarian, C::MagicUser, C::Illusionist,
                                            C::Thief,  C::Assassin,  C::Monk,      C::Cavalier};

struct ClassMenu {
  Race race;
  std::string_view heading;  // follows the name on the menu's first line
  // A view of one of the arrays above, not a copy. It lets menus of different lengths share one
  // table, from 2 entries for the Gnome to 12 for the Human.
  std::span<const CharacterClass> entries;
};

// Indexed by race code. The Elf's heading is in lower case.
constexpr ClassMenu kClassMenus[kRaceCount] = {
    {Race::Dwarf, ", the Dwarf", kDwarfClasses},
    {Race::Gnome, ", the Gnome", kGnomeClasses},
    {Race::Elf, ", the elf", kElfClasses},
    {Race::HalfElf, ", the Half-Elf", kHalfElfClasses},
    {Race::Halfling, ", the Halfling", kHalflingClasses},
    {Race::HalfOrc, ", the Half-Orc", kHalfOrcClasses},
    {Race::Human, ", the Human", kHumanClasses},
};

// The dialogue finds a race's menu by its code.
constexpr bool ClassMenusFollowRaceCodes() {
  for (int code = 0; code < kRaceCount; ++code) {
    if (kClassMenus[code].race != static_cast<Race>(code)) return false;
  }
  return true;
}
// Swapping two rows stops the build here. So does leaving out the last one, since the empty row
// would hold race code 0 instead of its own.
static_assert(ClassMenusFollowRaceCodes());

void WriteLine(TextChannel& screen, std::string_view text) {
  screen.writeText(text);
  screen.endLine();
}

// "   1) Dwarf", "  10) Cavalier": the number right-aligned in four columns.
void WriteMenuEntry(TextChannel& screen, int number, std::string_view label) {
  screen.writeNumber(number, 4);
  screen.writeText(") ");
  WriteLine(screen, label);
}

// Prompts " by entering a number (1-highest) : " until a number from lowest to highest is
// typed. Anything else, a word that is not a number included, only repeats the prompt.
int ReadMenuNumber(Console& console, int lowest, int highest) {
  TextChannel& screen = console.screen();
  for (;;) {
    // The prompt shows 1 as the lower bound even when lowest is 0; the class menu announces its 0
    // in a line of its own.
    screen.writeText(" by entering a number (1-");
    screen.writeNumber(highest);
    screen.writeText(") : ");
    const std::optional<std::int16_t> number = console.readNumber();
    // The optional is tested first because an empty one must not be dereferenced.
    if (number && *number >= lowest && *number <= highest) return *number;
  }
}

void AskNameAndSex(CharacterRecord& record, Console& console) {
  TextChannel& screen = console.screen();
  WriteLine(screen, "Welcome to the Dicewright");
  WriteLine(screen, "This program is at your service.  First, ");
  screen.writeText("How will you name your character : ");
  console.readLine(record.name);
  screen.writeText(" 'Tis a good name, ");
  screen.writeText(record.name.view());
  WriteLine(screen, ".");

  screen.writeText(" Is it a male or female name (M/F)");
  BoundedText<1> answer{};
  console.readLine(answer);
  if (answer == "M" || answer == "m") {
    record.sex.assign("Male");
  } else if (answer == "F" || answer == "f") {
    record.sex.assign("Female");
  } else {
    // Any answer that matches neither letter ends up here, and the question is not repeated,
    // unlike in the menus.
    record.sex.assign("Nonsexed");
  }
}

void AskRace(CharacterRecord& record, Console& console) {
  TextChannel& screen = console.screen();
  WriteLine(screen, " Pick from the following races : ");
  for (std::size_t i = 0; i < std::size(kRaceMenu); ++i) {
    WriteMenuEntry(screen, static_cast<int>(i) + 1, kRaceMenu[i].label);
  }
  const int number = ReadMenuNumber(console, 1, static_cast<int>(std::size(kRaceMenu)));
  // ReadMenuNumber returns 1 to 7 here, so the index stays within 0 to 6.
  record.race = kRaceMenu[number - 1].race;
}

// Returns false when the user goes back with 0.
bool AskClass(CharacterRecord& record, Console& console) {
  TextChannel& screen = console.screen();
  const ClassMenu& menu = kClassMenus[static_cast<int>(record.race)];
  console.clearScreen();
  WriteLine(screen, "Now, Pick a class from the following valid classes :");
  screen.writeText(record.name.view());
  WriteLine(screen, menu.heading);
  WriteLine(screen, " 0) go back");
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    WriteMenuEntry(screen, static_cast<int>(i) + 1, classDisplayName(menu.entries[i]));
  }
  const int number = ReadMenuNumber(console, 0, static_cast<int>(menu.entries.size()));
  // Must come before the lookup: 0 - 1 converted to std::size_t would be a huge index. The
  // record's class is left as it was.
  if (number == 0) return false;
  record.characterClass = menu.entries[static_cast<std::size_t>(number - 1)];
  return true;
}

}  // namespace

void RunEntryDialogue(CharacterRecord& record, Console& console) {
  do {
    console.clearScreen();
    AskNameAndSex(record, console);
    AskRace(record, console);
  } while (!AskClass(record, console));
  WriteLine(console.screen(), "Thank you.  Now processing relevant data.  Please wait...");
}
