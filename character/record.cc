/*
 * Turns a race or class into its display text, and tells warriors from other classes. Two literal
 * tables are copied at compile time into fixed-size stored texts, which the build checks against
 * their sources. The lookups index those copies by the enumerator's value, and the view forms go
 * through the reference forms.
 */
#include "character/record.h"

#include <array>
#include <cstddef>

namespace {

// Entries follow the order of Race: HalfElf is 3, so it finds "Half-Elven ". A missing last entry
// would become an empty text and still compile.
constexpr std::string_view kRaceAdjectives[kRaceCount] = {
    "Dwarven ", "Gnomish ", "Elven ", "Half-Elven ", "Halfling ", "Half-Orcish ", "Human ",
};

constexpr std::string_view kClassNames[kClassCount] = {
    "Cleric",   "Druid",      "Fighter",     "Ranger", "Barbarian", "Paladin",
    "Cavalier", "Magic-User", "Illusionist", "Thief",  "Assassin",  "Monk",
};

// The texts stored whole: none is cut to its text's length.
template <class Text, std::size_t Count>
constexpr std::array<Text, Count> Stored(const std::string_view (&texts)[Count]) {
  std::array<Text, Count> stored{};
  for (std::size_t i = 0; i < Count; ++i) stored[i] = Text(texts[i]);
  return stored;
}
template <class Text, std::size_t Count>
constexpr bool KeptWhole(const std::array<Text, Count>& stored,
                         const std::string_view (&texts)[Count]) {
  for (std::size_t i = 0; i < Count; ++i) {
    if (stored[i].view() != texts[i]) return false;
  }
  return true;
}

constexpr auto kRaceAdjectiveTexts = Stored<RaceAdjectiveText>(kRaceAdjectives);
constexpr auto kClassNameTexts = Stored<ClassNameText>(kClassNames);
// Assignment cuts silently, so an overlong text must stop the build here; "Half-Orcish " fills all
// 12 characters.
static_assert(KeptWhole(kRaceAdjectiveTexts, kRaceAdjectives));
static_assert(KeptWhole(kClassNameTexts, kClassNames));

}  // namespace

std::string_view raceAdjective(Race race) { return raceAdjectiveText(race).view(); }

std::string_view classDisplayName(CharacterClass characterClass) {
  return classNameText(characterClass).view();
}

const RaceAdjectiveText& raceAdjectiveText(Race race) {
  // No range check: race must be one of the enumerators.
  return kRaceAdjectiveTexts[static_cast<std::size_t>(race)];
}

const ClassNameText& classNameText(CharacterClass characterClass) {
  return kClassNameTexts[static_cast<std::size_t>(characterClass)];
}

bool IsWarrior(CharacterClass characterClass) {
  switch (characterClass) {
    case CharacterClass::Fighter:
    case CharacterClass::Ranger:
    case CharacterClass::Barbarian:
    case CharacterClass::Paladin:
    case CharacterClass::Cavalier:
      return true;
    // A class added to the enumeration counts as no warrior until listed above.
    default:
      return false;
  }
}
