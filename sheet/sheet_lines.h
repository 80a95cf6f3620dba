#pragma once
// The kinds of line both sheets are made of: fixed lines and "label, value, line end",
// composed through a LineCursor into room that LineWriter::compose gives, each with the most
// bytes it takes. Inline, so that a literal label is gathered as a copy of known length. The
// common block is in sheet/common_block.h, the thieving percentages in sheet/skill_lines.h.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/line_writer.h"

// The lines of a constant list joined at compile time, each followed by the line end, for
// LineWriter::lines: a class's fixed lines are then one copy.
template <std::size_t Size>
struct JoinedLines {
  std::array<char, Size> bytes;
  constexpr std::string_view view() const { return {bytes.data(), Size}; }
};

template <const auto& Lines>
constexpr auto JoinLines() {
  constexpr std::size_t kSize = [] {
    std::size_t size = 0;
    for (std::string_view line : Lines) size += line.size() + TextChannel::kLineEnd.size();
    return size;
  }();
  JoinedLines<kSize> joined{};
  std::size_t at = 0;
  for (std::string_view line : Lines) {
    for (const char c : line) joined.bytes[at++] = c;
    for (const char c : TextChannel::kLineEnd) joined.bytes[at++] = c;
  }
  return joined;
}

template <const auto& Lines>
inline constexpr auto kJoinedLines = JoinLines<Lines>();

// What the pieces below store at most (their reach, LineCursor).
inline constexpr std::size_t kNumberReach = LineCursor::kNumberReach;
inline constexpr std::size_t kLineEndReach = LineCursor::kLineEndReach;

// label, then value right-aligned in width columns (0: as is), then the mark after it if any
// ('#' for pounds, '%'), then the line end.
[[gnu::always_inline]] inline void WriteValueLine(std::string_view label, int value, int width,
                                                  LineCursor& out, char mark = '\0') {
  out.text(label).number(value, width);
  if (mark != '\0') out.character(mark);
  out.endLine();
}
constexpr std::size_t MostValueLineBytes(std::string_view label) {
  return label.size() + kNumberReach + 1 + kLineEndReach;
}

// Every ability score takes two columns on both sheets, so the second labels line up; so does
// the armour class, and the weight three.
inline constexpr int kScoreColumns = 2;
inline constexpr int kArmourClassColumns = 2;
inline constexpr int kWeightColumns = 3;

// Every label at the start of a line of the common block is this wide, so that each first
// value starts in the next column.
inline constexpr std::size_t kFirstLabelWidth = 17;

// label and an ability score in its two columns, staying on the line: the Strength line and
// the first half of the ability lines that carry a second value.
[[gnu::always_inline]] inline void WriteScore(std::string_view label, int score, LineCursor& out) {
  out.text(label).number(score, kScoreColumns);
}

// The fixed lines of a list, joined ahead of time: one copy where the channel flushes only when
// asked, else a line at a time. False once the channel refuses a line.
template <const auto& Lines>
bool WriteFixedLines(LineWriter& out) {
  return out.lines(kJoinedLines<Lines>.view());
}
