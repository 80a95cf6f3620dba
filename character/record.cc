/*
 * Turns race and class values into display texts by using each enumerator's number as a table
 * index, and tells the warrior classes from the rest.
 */
#include "character/record.h"

namespace {

// Entries stand in the order of Race: HalfElf is number 3 and picks "Half-Elven ". Reordering the
// enumeration means reordering this table.
constexpr std::string_view kRaceAdjectives[kRaceCount] = {
    "Dwarven ", "Gnomish ", "Elven ", "Half-Elven ", "Halfling ", "Half-Orcish ", "Human ",
};

constexpr std::string_view kClassNames[kClassCount] = {
    "Cleric",   "Druid",      "Fighter",     "Ranger", "Barbarian", "Paladin",
    "Cavalier", "Magic-User", "Illusionist", "Thief",  "Assassin",  "Monk",
};

}  // namespace

std::string_view raceAdjective(Race race) { return kRaceAdjectives[static_cast<int>(race)]; }

std::string_view classDisplayName(CharacterClass characterClass) {
  return kClassNames[static_cast<int>(characterClass)];
}

bool IsWarrior(CharacterClass characterClass) {
  switch (characterClass) {
    case CharacterClass::Fighter:
    case CharacterClass::Ranger:
    case CharacterClass::Barbarian:
    case CharacterClass::Paladin:
    case CharacterClass::Cavalier:
      return true;
    // A class added to the enumeration counts as no warrior until it is listed above.
    default:
      return false;
  }
}
