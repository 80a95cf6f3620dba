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
inline constexpr std::size_t kSavingThrowLabelWidth = 36;
inline constexpr int kSavingThrowColumns = 2;
// The deepest column either sheet sets an item at.
inline constexpr std::size_t kDeepestSavingThrowColumn = 28;

// A text behind kDeepestSavingThrowColumn blanks and padded with blanks to Width, made at
// compile time: the blanks a line needs before it and the text are then one copy, of one
// length whatever the blanks (LineWriter::textInBlock), for which the storage runs on.
template <std::size_t Width>
struct BlankLedText {
  static constexpr std::size_t kBlock = kDeepestSavingThrowColumn + Width;
  std::array<char, kBlock + kDeepestSavingThrowColumn> bytes;

  // The text behind the blanks from column at to column to (none when at is past to).
  constexpr std::string_view from(std::size_t at, std::size_t to) const {
    const std::size_t blanks = at < to ? to - at : 0;
    return {bytes.data() + kDeepestSavingThrowColumn - blanks, blanks + Width};
  }
  [[gnu::always_inline]] void write(std::size_t at, std::size_t to, LineWriter& out) const {
    out.textInBlock<kBlock>(from(at, to));
  }
};

template <std::size_t Width>
constexpr BlankLedText<Width> BlankLed(std::string_view text) {
  BlankLedText<Width> led{};
  for (char& c : led.bytes) c = ' ';
  for (std::size_t i = 0; i < text.size() && i < Width; ++i) {
    led.bytes[kDeepestSavingThrowColumn + i] = text[i];
  }
  return led;
}

inline constexpr std::string_view kSavingThrowsHeading = "Saving Throws :";
inline constexpr auto kLedSavingThrowsHeading =
    BlankLed<kSavingThrowsHeading.size()>(kSavingThrowsHeading);

struct SavingThrowItem {
  BlankLedText<kSavingThrowLabelWidth> label;
  std::int8_t SavingThrows::*value;
};

constexpr SavingThrowItem Item(std::string_view label, std::int8_t SavingThrows::*value) {
  // (a label longer than its width would be cut: the assertion below rules that out)
  return {BlankLed<kSavingThrowLabelWidth>(label), value};
}

inline constexpr std::string_view kSavingThrowLabels[] = {
    "Paralyzation, Poison, Death Magic :",
    "Petrification, Polymorph :",
    "Rod, Staff, Wand :",
    "Breath Weapon :",
    "Spell :",
};
constexpr bool AreUsableSavingThrowLabels() {
  for (std::string_view label : kSavingThrowLabels) {
    if (label.size() > kSavingThrowLabelWidth) return false;
  }
  return true;
}
static_assert(AreUsableSavingThrowLabels());

inline constexpr SavingThrowItem kSavingThrowItems[] = {
    Item(kSavingThrowLabels[0], &SavingThrows::paralyzationPoisonDeathMagic),
    Item(kSavingThrowLabels[1], &SavingThrows::petrificationPolymorph),
    Item(kSavingThrowLabels[2], &SavingThrows::rodStaffWand),
    Item(kSavingThrowLabels[3], &SavingThrows::breathWeapon),
    Item(kSavingThrowLabels[4], &SavingThrows::spell),
};

// The columns that value takes in width columns, as LineWriter::number writes it.
constexpr std::size_t FieldColumns(long value, int width) {
  std::size_t digits = value < 0 ? 2 : 1;
  for (long rest = value < 0 ? -value : value; rest >= 10; rest /= 10) ++digits;
  return std::max(digits, static_cast<std::size_t>(width));
}

// From column at of a line: blanks to column to (at most kDeepestSavingThrowColumn), then the
// heading, staying on the line.
[[gnu::always_inline]] inline void WriteSavingThrowsHeading(std::size_t at, std::size_t to,
                                                            LineWriter& out) {
  kLedSavingThrowsHeading.write(at, to, out);
}

// From column at of a line: blanks to column to (at most kDeepestSavingThrowColumn), then item
// item (0 to 4) of saves, staying on the line.
[[gnu::always_inline]] inline void WriteSavingThrow(std::size_t at, std::size_t to, int item,
                                                    const SavingThrows& saves, LineWriter& out) {
  const SavingThrowItem& shown = kSavingThrowItems[item];
  shown.label.write(at, to, out);
  out.number(saves.*shown.value, kSavingThrowColumns);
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

// Every ability score takes two columns on both sheets, so the second labels line up; so does
// the armour class, and the weight three.
inline constexpr int kScoreColumns = 2;
inline constexpr int kArmourClassColumns = 2;
inline constexpr int kWeightColumns = 3;

// label and an ability score in its two columns, staying on the line: the Strength line and
// the first half of the ability lines that carry a second value.
[[gnu::always_inline]] inline void WriteScore(std::string_view label, long score, LineWriter& out) {
  out.text(label).number(score, kScoreColumns);
}

// How a sheet sets the six lines from Charisma to Weight, which carry the saving throws on
// their right: the columns of the heading and of the items, and the fields of the values.
struct SavingThrowLayout {
  std::size_t headingColumn;
  std::size_t itemColumn;
  int hitPointColumns;
  int feetColumns;
  std::string_view footMark;  // between feet and inches, blanks included
  std::string_view inchMark;  // after the inches, blanks included
};

// The lines from Charisma to Weight with the saving throws: the heading on the Charisma line,
// under "THAC0 :", then one item a line. False once the channel refuses a line.
inline bool WriteSavingThrowLines(const CharacterRecord& record, const SavingThrowLayout& layout,
                                  LineWriter& out) {
  const SavingThrows& saves = record.savingThrows;
  constexpr std::string_view kCharismaLabel = "Charisma :       ";
  WriteScore(kCharismaLabel, record.charisma, out);
  WriteSavingThrowsHeading(kCharismaLabel.size() + FieldColumns(record.charisma, kScoreColumns),
                           layout.headingColumn, out);
  const std::size_t to = layout.itemColumn;
  if (!out.endLine() ||
      !WriteValueAndSavingThrow("Comeliness :     ", record.comeliness, kScoreColumns, '\0', to, 0,
                                saves, out) ||
      !WriteValueAndSavingThrow("Hit Points :     ", record.hitPoints, layout.hitPointColumns, '\0',
                                to, 1, saves, out) ||
      !WriteValueAndSavingThrow("AC w/out Armor : ", record.armorClass, kArmourClassColumns, '\0',
                                to, 2, saves, out)) {
    return false;
  }

  constexpr std::string_view kHeightLabel = "Height :         ";
  out.text(kHeightLabel)
      .number(record.heightFeet, layout.feetColumns)
      .text(layout.footMark)
      .number(record.heightInches, kScoreColumns)
      .text(layout.inchMark);
  WriteSavingThrow(kHeightLabel.size() + FieldColumns(record.heightFeet, layout.feetColumns) +
                       layout.footMark.size() + FieldColumns(record.heightInches, kScoreColumns) +
                       layout.inchMark.size(),
                   to, 3, saves, out);
  return out.endLine() && WriteValueAndSavingThrow("Weight :         ", record.weight,
                                                   kWeightColumns, '#', to, 4, saves, out);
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
