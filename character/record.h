#pragma once
// The one record of the character being made, with its race and class enumerations and the
// display texts both sheets use. The class tail is shared storage: read only the variant
// that `characterClass` selects.

#include <cstdint>
#include <string_view>

#include "console/bounded_text.h"

enum class Race : std::int8_t { Dwarf, Gnome, Elf, HalfElf, Halfling, HalfOrc, Human };

enum class CharacterClass : std::int8_t {
  Cleric,
  Druid,
  Fighter,
  Ranger,
  Barbarian,
  Paladin,
  Cavalier,
  MagicUser,
  Illusionist,
  Thief,
  Assassin,
  Monk,
};

inline constexpr int kRaceCount = 7;
inline constexpr int kClassCount = 12;

// "Dwarven ", "Half-Elven ", ...: always ends in one blank, at most 12 characters.
std::string_view raceAdjective(Race race);
// "Cleric", "Magic-User", ...: at most 11 characters.
std::string_view classDisplayName(CharacterClass characterClass);
// The same as stored texts, which a sheet copies as one block of known size.
using RaceAdjectiveText = BoundedText<12>;
using ClassNameText = BoundedText<11>;
const RaceAdjectiveText& raceAdjectiveText(Race race);
const ClassNameText& classNameText(CharacterClass characterClass);
// Fighter, Ranger, Barbarian, Paladin and Cavalier: the classes with exceptional strength.
bool IsWarrior(CharacterClass characterClass);

using NameText = BoundedText<20>;
using SexText = BoundedText<8>;
using SpellText = BoundedText<21>;

inline constexpr int kSpellbookSize = 6;

// Thieving percentages in their storage order (the sheets show them in another order).
struct ThiefSkills {
  std::int8_t pickPockets;  // never set for a Monk
  std::int8_t openLocks;
  std::int8_t hideInShadows;
  std::int8_t hearNoise;
  std::int8_t moveSilently;
  std::int8_t climbWalls;
  std::int8_t findRemoveTraps;
};

struct SpellPointsAndBook {
  std::int16_t spellPoints;
  SpellText spellbook[kSpellbookSize];  // entries 1 to 6; Read Magic is implicit, not stored
};

// The five first-level saving throws of the class, unadjusted (a class's bonuses to them stand
// in its special abilities), in the order of the sheets.
struct SavingThrows {
  std::int8_t paralyzationPoisonDeathMagic;
  std::int8_t petrificationPolymorph;
  std::int8_t rodStaffWand;
  std::int8_t breathWeapon;
  std::int8_t spell;
};

// One of four variants over shared storage; an Assassin uses none. Leftovers of an earlier
// character of another class may stand here and must never be read.
union ClassTail {
  std::int8_t exceptionalStrength;  // warriors, percentile 1 to 100, set only with Strength 18
  std::int16_t spellsPerDay;        // Cleric, Druid
  SpellPointsAndBook spells;        // Magic-User, Illusionist
  ThiefSkills thiefSkills;          // Thief, Monk
};

// Aligned to a cache line, so that where the record happens to lie cannot make a roll dearer:
// the spellbook entries are stored and read back at once, which costs half as much again where
// an unlucky offset splits more of them over two lines.
struct alignas(64) CharacterRecord {
  NameText name;  // as typed, may be empty
  std::int8_t strength;
  std::int8_t intelligence;
  std::int8_t wisdom;
  std::int8_t dexterity;
  std::int8_t constitution;
  std::int8_t charisma;
  std::int8_t comeliness;
  SexText sex;  // "Male", "Female" or "Nonsexed"
  Race race;
  std::int16_t hitPoints;
  std::int8_t hpBonus;
  std::int8_t acBonus;  // negative improves the armour class
  std::int16_t armorClass;
  std::int16_t heightFeet;
  std::int16_t heightInches;  // 0 to 11
  std::int16_t weight;        // pounds
  std::int16_t thac0;
  std::int16_t damageBonus;
  CharacterClass characterClass;
  ClassTail tail;
  SavingThrows savingThrows;
};
