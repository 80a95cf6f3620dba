#pragma once
// The kinds of line both sheets are made of: fixed lines, "label, value, line end", and the
// thieving percentages under their labels, written through a LineWriter. What ends a line
// returns false once the channel refuses. Inline, so that a literal label is gathered as a copy
// of known length.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "character/record.h"
#include "console/line_writer.h"

// ---- Thieving skill labels ----

// The deepest indent of a skill line on either sheet. Each label stands behind that many
// blanks, so that a shallower indent is the end of the same text: a line is one copy.
inline constexpr int kDeepestSkillIndent = 6;

// One thieving skill: its label behind kDeepestSkillIndent blanks, every label of one width so
// that the values line up, and where the record keeps the percentage.
struct SkillLabel {
  std::string_view text;
  std::int8_t ThiefSkills::*percentage;
};

// In the order the sheets show them, which is not the order stored.
inline constexpr SkillLabel kThiefSkillLabels[] = {
    {"      Pick Pockets :      ", &ThiefSkills::pickPockets},
    {"      Open Locks :        ", &ThiefSkills::openLocks},
    {"      Find/Remove Traps : ", &ThiefSkills::findRemoveTraps},
    {"      Move Silently :     ", &ThiefSkills::moveSilently},
    {"      Hide in Shadows :   ", &ThiefSkills::hideInShadows},
    {"      Hear Noise :        ", &ThiefSkills::hearNoise},
    {"      Climb Walls :       ", &ThiefSkills::climbWalls},
};
// Every label as wide as the first, behind the deepest indent.
constexpr bool AreUsableSkillLabels(std::span<const SkillLabel> labels) {
  for (const SkillLabel& label : labels) {
    if (label.text.size() != labels.front().text.size()) return false;
    if (label.text.find_first_not_of(' ') != static_cast<std::size_t>(kDeepestSkillIndent)) {
      return false;
    }
  }
  return true;
}
static_assert(AreUsableSkillLabels(kThiefSkillLabels));

// The width every label shares, so that a label's copy has a length known where it is written.
inline constexpr std::size_t kSkillLabelWidth = kThiefSkillLabels[0].text.size();

// The label behind indent blanks, 0 to kDeepestSkillIndent.
constexpr std::string_view Indented(const SkillLabel& label, int indent) {
  const auto cut = static_cast<std::size_t>(kDeepestSkillIndent - indent);
  return {label.text.data() + cut, kSkillLabelWidth - cut};
}

// A Monk has every skill but pick pockets, the first.
inline constexpr std::span<const SkillLabel> kMonkSkillLabels =
    std::span(kThiefSkillLabels).subspan(1);

// ---- Saving throws ----

// The saving throws stand to the right of six lines of the common block: the heading on the
// first, under "THAC0 :", then one item a line, each label padded to one width and its value
// in two columns after it.
inline constexpr std::string_view kSavingThrowsHeading = "Saving Throws :";
inline constexpr std::size_t kSavingThrowLabelWidth = 36;
inline constexpr int kSavingThrowColumns = 2;

struct SavingThrowLabel {
  std::string_view text;
  std::int8_t SavingThrows::*value;
};

inline constexpr SavingThrowLabel kSavingThrowLabels[] = {
    {"Paralyzation, Poison, Death Magic :", &SavingThrows::paralyzationPoisonDeathMagic},
    {"Petrification, Polymorph :", &SavingThrows::petrificationPolymorph},
    {"Rod, Staff, Wand :", &SavingThrows::rodStaffWand},
    {"Breath Weapon :", &SavingThrows::breathWeapon},
    {"Spell :", &SavingThrows::spell},
};
constexpr bool AreUsableSavingThrowLabels() {
  for (const SavingThrowLabel& label : kSavingThrowLabels) {
    if (label.text.size() > kSavingThrowLabelWidth) return false;
  }
  return true;
}
static_assert(AreUsableSavingThrowLabels());

// Blanks enough for any padding of a sheet line.
inline constexpr std::string_view kBlanks = "                                        ";
static_assert(kBlanks.size() >= kSavingThrowLabelWidth);

// The columns that value takes in width columns, as LineWriter::number writes it.
constexpr std::size_t FieldColumns(long value, int width) {
  std::size_t digits = value < 0 ? 2 : 1;
  for (long rest = value < 0 ? -value : value; rest >= 10; rest /= 10) ++digits;
  return std::max(digits, static_cast<std::size_t>(width));
}

// Blanks from column `at` (the columns the line has so far) to column `to`; none past it.
[[gnu::always_inline]] inline void PadTo(std::size_t at, std::size_t to, LineWriter& out) {
  if (at < to) out.text(kBlanks.substr(0, to - at));
}

// From column `at` of a line: blanks to column `to`, then the heading, staying on the line.
[[gnu::always_inline]] inline void WriteSavingThrowsHeading(std::size_t at, std::size_t to,
                                                            LineWriter& out) {
  PadTo(at, to, out);
  out.text(kSavingThrowsHeading);
}

// From column `at` of a line: blanks to column `to`, then item `item` (0 to 4) of saves,
// staying on the line.
[[gnu::always_inline]] inline void WriteSavingThrow(std::size_t at, std::size_t to, int item,
                                                    const SavingThrows& saves, LineWriter& out) {
  const SavingThrowLabel& label = kSavingThrowLabels[item];
  PadTo(at, to, out);
  out.text(label.text)
      .text(kBlanks.substr(0, kSavingThrowLabelWidth - label.text.size()))
      .number(saves.*label.value, kSavingThrowColumns);
}

// ---- Lines ----

// The lines of a constant list joined at compile time, each followed by the line end, for
// LineWriter::lines: a class's fixed lines on the screen are then one copy.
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

// Each text of lines as one line.
[[gnu::always_inline]] inline bool WriteLines(std::span<const std::string_view> lines,
                                              LineWriter& out) {
  for (std::string_view line : lines) {
    if (!out.text(line).endLine()) return false;
  }
  return true;
}

// label, then value right-aligned in width columns (0: as is), then the mark after it if any
// ('#' for pounds, '%'), then the line end.
[[gnu::always_inline]] inline bool WriteValueLine(std::string_view label, long value, int width,
                                                  LineWriter& out, char mark = '\0') {
  out.text(label).number(value, width);
  if (mark != '\0') out.character(mark);
  return out.endLine();
}

// label, value in width columns and the mark if any, then from column `to` item `item` of
// saves, then the line end.
[[gnu::always_inline]] inline bool WriteValueAndSavingThrow(std::string_view label, long value,
                                                            int width, char mark, std::size_t to,
                                                            int item, const SavingThrows& saves,
                                                            LineWriter& out) {
  out.text(label).number(value, width);
  std::size_t at = label.size() + FieldColumns(value, width);
  if (mark != '\0') {
    out.character(mark);
    ++at;
  }
  WriteSavingThrow(at, to, item, saves, out);
  return out.endLine();
}

// Every ability score takes two columns on both sheets, so the second labels line up.
inline constexpr int kScoreColumns = 2;

// label and an ability score in its two columns, staying on the line: the Strength line and
// the first half of the ability lines that carry a second value.
[[gnu::always_inline]] inline void WriteScore(std::string_view label, long score, LineWriter& out) {
  out.text(label).number(score, kScoreColumns);
}

// One line a label: indent blanks (0 to kDeepestSkillIndent), the label, the percentage as is,
// the mark if any.
[[gnu::always_inline]] inline bool WriteSkillLines(std::span<const SkillLabel> labels, int indent,
                                                   const ThiefSkills& skills, LineWriter& out,
                                                   char mark = '\0') {
  for (const SkillLabel& label : labels) {
    if (!WriteValueLine(Indented(label, indent), skills.*label.percentage, 0, out, mark)) {
      return false;
    }
  }
  return true;
}
