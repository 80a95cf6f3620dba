#pragma once
// The numbers of both sheets, from -99 to 999 in a field of at most eight columns, built whole
// in one 64-bit word and stored at once. The characters come from a table worked out at
// compile time, and the blanks need no branch on the value: the sheets' values change from
// roll to roll, where a branch on them is one a predictor cannot learn. Inline, so that a
// field width known where it is written folds away.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace number_field {

inline constexpr long kLeast = -99;
inline constexpr long kMost = 999;
inline constexpr std::size_t kWordBytes = 8;

// Whether value in width columns is built here; any other field goes the general way.
constexpr bool IsWordField(long value, int width) {
  return std::endian::native == std::endian::little && value >= kLeast && value <= kMost &&
         width >= 0 && static_cast<std::size_t>(width) <= kWordBytes;
}

// The text of every value from kLeast to kMost: its characters, the first in the lowest byte,
// and their count in the top byte.
inline constexpr auto kTexts = [] {
  std::array<std::uint64_t, kMost - kLeast + 1> texts{};
  for (long value = kLeast; value <= kMost; ++value) {
    std::uint64_t text = 0;
    unsigned length = 0;
    auto append = [&](char c) {
      text |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * length++);
    };
    if (value < 0) append('-');
    const long magnitude = value < 0 ? -value : value;
    if (magnitude >= 100) append(static_cast<char>('0' + magnitude / 100));
    if (magnitude >= 10) append(static_cast<char>('0' + magnitude / 10 % 10));
    append(static_cast<char>('0' + magnitude % 10));
    texts[static_cast<std::size_t>(value - kLeast)] = text | std::uint64_t{length} << 56;
  }
  return texts;
}();

// The two-column fields, the sheets' most common (scores, armour class, saving throws), of
// every value that fills them: its two characters, stored as they stand.
inline constexpr long kLeastTwoColumns = -9;
inline constexpr long kMostTwoColumns = 99;
inline constexpr auto kTwoColumnTexts = [] {
  std::array<std::array<char, 2>, kMostTwoColumns - kLeastTwoColumns + 1> texts{};
  for (long value = kLeastTwoColumns; value <= kMostTwoColumns; ++value) {
    const long magnitude = value < 0 ? -value : value;
    auto& text = texts[static_cast<std::size_t>(value - kLeastTwoColumns)];
    text[0] = value < 0 ? '-' : magnitude >= 10 ? static_cast<char>('0' + magnitude / 10) : ' ';
    text[1] = static_cast<char>('0' + magnitude % 10);
  }
  return texts;
}();

constexpr bool IsTwoColumnField(long value, int width) {
  return width == 2 && value >= kLeastTwoColumns && value <= kMostTwoColumns;
}

// Stores the field of an IsTwoColumnField value at out: two bytes.
inline void PlaceTwoColumns(char* out, long value) {
  std::memcpy(out, kTwoColumnTexts[static_cast<std::size_t>(value - kLeastTwoColumns)].data(), 2);
}

// Stores the field of an IsWordField value at out, eight bytes whatever its length (the bytes
// past the field are left for what is written next to go over), and returns its length.
inline std::size_t Place(char* out, long value, int width) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
  const std::uint64_t text = kTexts[static_cast<std::size_t>(value - kLeast)];
  const auto length = static_cast<unsigned>(text >> 56);
  const unsigned padding = std::max(static_cast<unsigned>(width), length) - length;
  // The characters are at most four and the field at most eight bytes: no shift reaches 64.
  const std::uint64_t word = (text & 0xffffffffU) << (8 * padding) |
                             (kEightBlanks & ((std::uint64_t{1} << (8 * padding)) - 1));
  std::memcpy(out, &word, kWordBytes);
  return length + padding;
}

}  // namespace number_field
