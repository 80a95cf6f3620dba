#include "rules/thieving.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// One set of percentages or adjustments, in the order the sheets show them.
struct Skills {
  std::int8_t pickPockets;
  std::int8_t openLocks;
  std::int8_t findRemoveTraps;
  std::int8_t moveSilently;
  std::int8_t hideInShadows;
  std::int8_t hearNoise;
  std::int8_t climbWalls;
};

constexpr Skills kThiefBase = {30, 25, 20, 15, 10, 10, 85};
// A Monk's pick pockets is never used.
constexpr Skills kMonkBase = {0, 25, 20, 15, 10, 10, 85};

// Indexed by Race.
constexpr Skills kRaceAdjustments[kRaceCount] = {
    {0, 10, 15, 0, 0, 0, -10},  // Dwarf
    {0, 5, 10, 5, 5, 10, -15},  // Gnome
    {5, -5, 0, 5, 10, 5, 0},    // Elf
    {10, 0, 0, 0, 5, 0, 0},     // Half-Elf
    {5, 5, 5, 10, 15, 5, -15},  // Halfling
    {-5, 5, 5, 0, 0, 5, 5},     // Half-Orc
    {0, 0, 0, 0, 0, 0, 0},      // Human
};

// A Thief's Dexterity is 9 to 19. Dexterity 19 (an Elf or Halfling whose 18 the race raised)
// takes the adjustments of 18: more Dexterity never thieves worse. Hear noise and climb walls
// take no Dexterity adjustment.
constexpr int kThiefLowestDexterity = 9;
constexpr Skills kThiefDexterityAdjustments[] = {
    {-15, -10, -10, -20, -10, 0, 0},  // 9
    {-10, -5, -10, -15, -5, 0, 0},    // 10
    {-5, 0, -5, -10, 0, 0, 0},        // 11
    {0, 0, 0, -5, 0, 0, 0},           // 12
    {0, 0, 0, 0, 0, 0, 0},            // 13
    {0, 0, 0, 0, 0, 0, 0},            // 14
    {0, 0, 0, 0, 0, 0, 0},            // 15
    {0, 5, 0, 0, 0, 0, 0},            // 16
    {5, 10, 0, 5, 5, 0, 0},           // 17
    {10, 15, 5, 10, 10, 0, 0},        // 18
    {10, 15, 5, 10, 10, 0, 0},        // 19, as 18
};

// A Monk's Dexterity is 15 to 18; its rows 16 to 18 are the Thief's, without pick pockets.
constexpr int kMonkLowestDexterity = 15;
constexpr Skills kMonkDexterityAdjustments[] = {
    {0, 0, 0, 0, 0, 0, 0},     // 15
    {0, 5, 0, 0, 0, 0, 0},     // 16
    {0, 10, 0, 5, 5, 0, 0},    // 17
    {0, 15, 5, 10, 10, 0, 0},  // 18
};

// The row for dexterity, or no adjustment for a score the class cannot have.
template <std::size_t N>
Skills DexterityAdjustment(const Skills (&table)[N], int lowest, int dexterity) {
  const int row = dexterity - lowest;
  if (row < 0 || row >= static_cast<int>(N)) return {};
  return table[row];
}

// A percentage that the adjustments would take below 0 is 0 (a low-Dexterity Thief's move
// silently).
[[gnu::always_inline]] inline Skills Sum(const Skills& a, const Skills& b) {
  auto add = [](std::int8_t x, std::int8_t y) {
    return static_cast<std::int8_t>(std::max(0, x + y));
  };
  return {add(a.pickPockets, b.pickPockets),
          add(a.openLocks, b.openLocks),
          add(a.findRemoveTraps, b.findRemoveTraps),
          add(a.moveSilently, b.moveSilently),
          add(a.hideInShadows, b.hideInShadows),
          add(a.hearNoise, b.hearNoise),
          add(a.climbWalls, b.climbWalls)};
}

// Stores every percentage but pick pockets, which only a Thief has.
void StoreAllButPickPockets(const Skills& values, ThiefSkills& stored) {
  stored.openLocks = values.openLocks;
  stored.hideInShadows = values.hideInShadows;
  stored.hearNoise = values.hearNoise;
  stored.moveSilently = values.moveSilently;
  stored.climbWalls = values.climbWalls;
  stored.findRemoveTraps = values.findRemoveTraps;
}

}  // namespace

void FillThiefSkills(CharacterRecord& record) {
  const Skills values =
      Sum(Sum(kThiefBase, kRaceAdjustments[static_cast<int>(record.race)]),
          DexterityAdjustment(kThiefDexterityAdjustments, kThiefLowestDexterity, record.dexterity));
  ThiefSkills& stored = record.tail.thiefSkills;
  stored.pickPockets = values.pickPockets;
  StoreAllButPickPockets(values, stored);
}

// Monks are always Human, so no racial adjustment.
void FillMonkSkills(CharacterRecord& record) {
  const Skills values = Sum(kMonkBase, DexterityAdjustment(kMonkDexterityAdjustments,
                                                           kMonkLowestDexterity, record.dexterity));
  StoreAllButPickPockets(values, record.tail.thiefSkills);
}
