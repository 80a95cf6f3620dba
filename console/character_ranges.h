#pragma once
// Sets of characters kept as ranges in order, the tables of the text rules (which characters
// join the one before, which take two columns).

#include <cstddef>
#include <span>

struct CharacterRange {
  char32_t first;
  char32_t last;

  constexpr bool holds(char32_t c) const { return c >= first && c <= last; }
};

// Whether ranges are in order and apart, as InRanges needs them: for a static_assert.
constexpr bool InOrderAndApart(std::span<const CharacterRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i].first <= ranges[i - 1].last) return false;
  }
  return true;
}

// Whether c lies in one of ranges, which are in order and apart: a binary search.
constexpr bool InRanges(std::span<const CharacterRange> ranges, char32_t c) {
  std::size_t low = 0;
  std::size_t high = ranges.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (c < ranges[middle].first) {
      high = middle;
    } else if (c > ranges[middle].last) {
      low = middle + 1;
    } else {
      return true;
    }
  }
  return false;
}
