#include "console/grapheme.h"

#include <cstddef>

#include "console/character_ranges.h"
#include "console/column_width.h"
#include "console/plain_text.h"

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200d;
constexpr char32_t kTextPresentation = 0xfe0e;
constexpr char32_t kEmojiPresentation = 0xfe0f;
constexpr CharacterRange kRegionalIndicators = {0x1f1e6, 0x1f1ff};
constexpr CharacterRange kSkinTones = {0x1f3fb, 0x1f3ff};
constexpr CharacterRange kTags = {0xe0020, 0xe007f};
// The vowels and finals of conjoining Hangul jamo, which join the jamo before them into one
// syllable; terminals differ in the columns they give them.
constexpr CharacterRange kJamoVowelsAndFinals[] = {{0x1160, 0x11ff}, {0xd7b0, 0xd7fb}};

// Pictographs that a ZWJ joins into one emoji, in order.
constexpr CharacterRange kPictographs[] = {
    {0x00a9, 0x00a9},   {0x00ae, 0x00ae},   {0x203c, 0x203c},   {0x2049, 0x2049},
    {0x2122, 0x2122},   {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21a9, 0x21aa},
    {0x231a, 0x231b},   {0x2328, 0x2328},   {0x2388, 0x2388},   {0x23cf, 0x23cf},
    {0x23e9, 0x23f3},   {0x23f8, 0x23fa},   {0x24c2, 0x24c2},   {0x25aa, 0x25ab},
    {0x25b6, 0x25b6},   {0x25c0, 0x25c0},   {0x25fb, 0x25fe},   {0x2600, 0x27bf},
    {0x2934, 0x2935},   {0x2b05, 0x2b07},   {0x2b1b, 0x2b1c},   {0x2b50, 0x2b50},
    {0x2b55, 0x2b55},   {0x3030, 0x3030},   {0x303d, 0x303d},   {0x3297, 0x3297},
    {0x3299, 0x3299},   {0x1f000, 0x1f0ff}, {0x1f10d, 0x1f10f}, {0x1f12f, 0x1f12f},
    {0x1f16c, 0x1f171}, {0x1f17e, 0x1f17f}, {0x1f18e, 0x1f18e}, {0x1f191, 0x1f19a},
    {0x1f1ad, 0x1f1e5}, {0x1f201, 0x1f20f}, {0x1f21a, 0x1f21a}, {0x1f22f, 0x1f22f},
    {0x1f232, 0x1f23a}, {0x1f23c, 0x1f23f}, {0x1f249, 0x1f3fa}, {0x1f400, 0x1f53d},
    {0x1f546, 0x1f64f}, {0x1f680, 0x1f6ff}, {0x1f774, 0x1f77f}, {0x1f7d5, 0x1f7ff},
    {0x1f80c, 0x1f80f}, {0x1f848, 0x1f84f}, {0x1f85a, 0x1f85f}, {0x1f888, 0x1f88f},
    {0x1f8ae, 0x1f8ff}, {0x1f90c, 0x1f93a}, {0x1f93c, 0x1f945}, {0x1f947, 0x1faff},
    {0x1fc00, 0x1fffd},
};

bool IsPictograph(char32_t c) { return InRanges(kPictographs, c); }

// Goes with the character before it and changes how it is drawn.
bool IsJoiningModifier(char32_t c) {
  return c == kZeroWidthJoiner || c == kTextPresentation || c == kEmojiPresentation ||
         kSkinTones.holds(c) || kTags.holds(c) || kJamoVowelsAndFinals[0].holds(c) ||
         kJamoVowelsAndFinals[1].holds(c);
}

}  // namespace

Cluster FirstCluster(std::string_view text) {
  char32_t base = 0;
  std::size_t length = DecodeUtf8(text, base);
  Cluster cluster{length, ColumnWidth(base), true};
  const bool flag = kRegionalIndicators.holds(base);
  bool pictograph = IsPictograph(base);
  bool afterJoiner = false;
  while (length < text.size()) {
    char32_t next = 0;
    const std::size_t used = DecodeUtf8(text.substr(length), next);
    // A modifier, a ZWJ sequence, or the second half of a flag.
    const bool joins = IsJoiningModifier(next) ||
                       (afterJoiner && pictograph && IsPictograph(next)) ||
                       (flag && length == cluster.length && kRegionalIndicators.holds(next));
    if (joins) {
      cluster.columnsKnown = false;
    } else if (ColumnWidth(next) != 0) {
      break;  // a character of its own; a mark of no column goes with this one
    }
    afterJoiner = next == kZeroWidthJoiner;
    pictograph = pictograph || IsPictograph(next);
    length += used;
  }
  cluster.length = length;
  if (!cluster.columnsKnown) cluster.columns = 2;
  return cluster;
}

std::size_t LastClusterStart(std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t length = FirstCluster(text.substr(start)).length;
    if (start + length >= text.size()) return start;
    start += length;
  }
}
