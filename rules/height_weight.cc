#include "rules/height_weight.h"

namespace {

constexpr int kPercentile = 100;
constexpr int kInchesPerFoot = 12;

// A percentile at or below lowUpTo takes base - RandomBelow(lowAmount), one at or above highFrom
// takes base + RandomBelow(highAmount), and the middle band gives base with no further draw.
struct Bands {
  std::int16_t base;
  std::int8_t lowUpTo;
  std::int8_t lowAmount;
  std::int8_t highFrom;
  std::int8_t highAmount;
};

struct HeightAndWeight {
  Bands inches;
  Bands pounds;
};

// By Race code. The Dwarf's row follows the game's published averages of 4 feet and
// 150 pounds, in the same scheme as the others.
constexpr HeightAndWeight kHeightAndWeight[kRaceCount] = {
    {{48, 10, 4, 91, 6}, {150, 20, 16, 66, 24}},   // Dwarf
    {{42, 20, 3, 86, 3}, {80, 20, 8, 76, 12}},     // Gnome
    {{60, 10, 4, 81, 6}, {100, 14, 11, 91, 20}},   // Elf
    {{66, 35, 6, 76, 6}, {130, 20, 20, 75, 20}},   // Half-Elf
    {{36, 10, 3, 91, 6}, {60, 10, 8, 51, 8}},      // Halfling
    {{66, 45, 4, 76, 4}, {150, 30, 16, 56, 40}},   // Half-Orc
    {{72, 20, 8, 80, 12}, {175, 20, 20, 76, 12}},  // Human
};

std::int16_t FromBands(const Bands& bands, int percentile, Random& random) {
  if (percentile <= bands.lowUpTo) {
    return static_cast<std::int16_t>(bands.base - random.RandomBelow(bands.lowAmount));
  }
  if (percentile >= bands.highFrom) {
    return static_cast<std::int16_t>(bands.base + random.RandomBelow(bands.highAmount));
  }
  return bands.base;
}

}  // namespace

void RollHeightAndWeight(CharacterRecord& record, Random& random) {
  const HeightAndWeight& row = kHeightAndWeight[static_cast<int>(record.race)];
  // Both percentiles come first, so the weight's is always the second draw.
  const int heightPercentile = random.RandomBelow(kPercentile);
  const int weightPercentile = random.RandomBelow(kPercentile);
  const std::int16_t inches = FromBands(row.inches, heightPercentile, random);
  record.weight = FromBands(row.pounds, weightPercentile, random);
  record.heightFeet = static_cast<std::int16_t>(inches / kInchesPerFoot);
  record.heightInches = static_cast<std::int16_t>(inches % kInchesPerFoot);
}
