#pragma once
// Grapheme clusters: what a reader takes for one character, and what Backspace takes back
// whole. A character with the marks that go with it, an emoji joined by ZWJ, a flag of two
// regional indicators, an emoji with its skin tone or presentation selector, a Hangul syllable
// of conjoining jamo. A small fixed table, the same on every system and under every locale;
// the marks are the characters of no column (ColumnWidth).

#include <cstddef>
#include <string_view>

struct Cluster {
  std::size_t length;  // in bytes
  // The columns it takes on the screen. Known for a character with its marks; an emoji
  // sequence or a syllable of jamo is drawn joined by some terminals and apart by others, so
  // that its columns cannot be known, and columns is then the two of one joined character.
  int columns;
  bool columnsKnown;
};

// The cluster at the start of a non-empty well-formed UTF-8 text of text characters.
Cluster FirstCluster(std::string_view text);

// Where the last cluster of a non-empty text begins, in bytes.
std::size_t LastClusterStart(std::string_view text);
