#include "character/record.h"

#include <span>

namespace {

constexpr std::string_view kRaceAdjectives[kRaceCount] = {
    "Dwarven ", "Gnomish ", "Elven ", "Half-Elven ", "Halfling ", "Half-Orcish ", "Human ",
};

constexpr std::string_view kClassNames[kClassCount] = {
    "Cleric",   "Druid",      "Fighter",     "Ranger", "Barbarian", "Paladin",
    "Cavalier", "Magic-User", "Illusionist", "Thief",  "Assassin",  "Monk",
};

constexpr bool NoLongerThan(std::span<const std::string_view> texts, std::size_t most) {
  for (const std::string_view text : texts) {
    if (text.size() > most) return false;
  }
  return true;
}
static_assert(NoLongerThan(kRaceAdjectives, kMostRaceAdjectiveBytes));
static_assert(NoLongerThan(kClassNames, kMostClassNameBytes));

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
    default:
      return false;
  }
}
