#pragma once
// The kinds of line both sheets are made of: fixed lines, "label, value, line end", the common
// block with the saving throws, and the thieving percentages under their labels, composed
// through a LineCursor into room that LineWriter::compose gives, with the most bytes each
// takes. Inline, so that a literal label is gathered as a copy of known length.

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
// length whatever the blanks (LineCursor::textInBlock), for which the storage runs on.
template <std::size_t Width>
struct BlankLedText {
  static constexpr std::size_t kBlock = kDeepestSavingThrowColumn + Width;
  std::array<char, kBlock + kDeepestSavingThrowColumn> bytes;

  // The text behind the blanks from column at to column to (none when at is past to).
  constexpr std::string_view from(std::size_t at, std::size_t to) const {
    const std::size_t blanks = at < to ? to - at : 0;
    return {bytes.data() + kDeepestSavingThrowColumn - blanks, blanks + Width};
  }
  [[gnu::always_inline]] void write(std::size_t to, LineCursor& out) const {
    out.textInBlock<kBlock>(from(out.column(), to));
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

// ---- Lines ----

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

// From where a line stands: blanks to column to (at most kDeepestSavingThrowColumn), then
// item `item` (0 to 4) of saves, staying on the line.
[[gnu::always_inline]] inline void WriteSavingThrow(std::size_t to, int item,
                                                    const SavingThrows& saves, LineCursor& out) {
  const SavingThrowItem& shown = kSavingThrowItems[item];
  shown.label.write(to, out);
  out.number(saves.*shown.value, kSavingThrowColumns);
}
inline constexpr std::size_t kSavingThrowReach =
    decltype(SavingThrowItem::label)::kBlock + kNumberReach;

// label, value in width columns and the mark if any, then from column `to` item `item` of
// saves, then the line end.
[[gnu::always_inline]] inline void WriteValueAndSavingThrow(std::string_view label, int value,
                                                            int width, char mark, std::size_t to,
                                                            int item, const SavingThrows& saves,
                                                            LineCursor& out) {
  out.text(label).number(value, width);
  if (mark != '\0') out.character(mark);
  WriteSavingThrow(to, item, saves, out);
  out.endLine();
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
// under "THAC0 :", then one item a line.
template <const SavingThrowLayout& Layout>
[[gnu::always_inline]] inline void WriteSavingThrowLines(const CharacterRecord& record,
                                                         LineCursor& out) {
  static_assert(Layout.headingColumn <= kDeepestSavingThrowColumn &&
                Layout.itemColumn <= kDeepestSavingThrowColumn);
  const SavingThrows& saves = record.savingThrows;
  constexpr std::size_t kTo = Layout.itemColumn;
  WriteScore("Charisma :       ", record.charisma, out);
  kLedSavingThrowsHeading.write(Layout.headingColumn, out);
  out.endLine();
  WriteValueAndSavingThrow("Comeliness :     ", record.comeliness, kScoreColumns, '\0', kTo, 0,
                           saves, out);
  WriteValueAndSavingThrow("Hit Points :     ", record.hitPoints, Layout.hitPointColumns, '\0', kTo,
                           1, saves, out);
  WriteValueAndSavingThrow("AC w/out Armor : ", record.armorClass, kArmourClassColumns, '\0', kTo,
                           2, saves, out);
  out.text("Height :         ")
      .number(record.heightFeet, Layout.feetColumns)
      .text(Layout.footMark)
      .number(record.heightInches, kScoreColumns)
      .text(Layout.inchMark);
  WriteSavingThrow(kTo, 3, saves, out);
  out.endLine();
  WriteValueAndSavingThrow("Weight :         ", record.weight, kWeightColumns, '#', kTo, 4, saves,
                           out);
}
template <const SavingThrowLayout& Layout>
inline constexpr std::size_t kMostSavingThrowLinesBytes =
    (kFirstLabelWidth + kNumberReach + decltype(kLedSavingThrowsHeading)::kBlock + kLineEndReach) +
    4 * (kFirstLabelWidth + kNumberReach + 1 + kSavingThrowReach + kLineEndReach) +
    (kFirstLabelWidth + 2 * kNumberReach + Layout.footMark.size() + Layout.inchMark.size() +
     kSavingThrowReach + kLineEndReach);

// How a sheet sets its common block: the labels of the second values of the ability lines,
// and the saving throws.
struct CommonBlockLayout {
  std::string_view thac0Label;
  std::string_view damageBonusLabel;  // its plus sign stands whatever the bonus
  std::string_view acBonusLabel;
  std::string_view hpBonusLabel;
  const SavingThrowLayout& savingThrows;
};

// The common block from the name line to "Special Abilities : ". The labels of its lines are
// kFirstLabelWidth wide, so each first value starts in the column after; the ability scores
// take two columns, which lines up the second column too.
template <const CommonBlockLayout& Layout>
[[gnu::always_inline]] inline void WriteCommonBlock(const CharacterRecord& record,
                                                    LineCursor& out) {
  // The race adjective ends in a blank, so the class name follows it directly.
  out.text("Name :           ")
      .text(record.name)
      .text(", the ")
      .text(record.sex)
      .character(' ')
      .text(raceAdjectiveText(record.race))
      .text(classNameText(record.characterClass))
      .endLine();

  WriteScore("Strength :       ", record.strength, out);
  // The tail holds exceptional strength only for a warrior with Strength 18.
  if (record.strength == 18 && IsWarrior(record.characterClass)) {
    out.character('/').number(record.tail.exceptionalStrength, kScoreColumns);
  }
  out.endLine();

  WriteScore("Intelligence :   ", record.intelligence, out);
  WriteValueLine(Layout.thac0Label, record.thac0, 0, out);
  WriteScore("Wisdom :         ", record.wisdom, out);
  WriteValueLine(Layout.damageBonusLabel, record.damageBonus, 0, out);
  WriteScore("Dexterity :      ", record.dexterity, out);
  WriteValueLine(Layout.acBonusLabel, record.acBonus, 0, out);
  WriteScore("Constitution :   ", record.constitution, out);
  WriteValueLine(Layout.hpBonusLabel, record.hpBonus, 0, out);

  WriteSavingThrowLines<Layout.savingThrows>(record, out);
  out.text("Special Abilities : ").endLine();
}
template <const CommonBlockLayout& Layout>
inline constexpr std::size_t kMostCommonBlockBytes =
    (kFirstLabelWidth + LineCursor::kStoredTextReach<NameText::kMaxLength> + 6 +
     LineCursor::kStoredTextReach<SexText::kMaxLength> + 1 +
     LineCursor::kStoredTextReach<RaceAdjectiveText::kMaxLength> +
     LineCursor::kStoredTextReach<ClassNameText::kMaxLength> + kLineEndReach) +
    (kFirstLabelWidth + kNumberReach + 1 + kNumberReach + kLineEndReach) +
    4 * (kFirstLabelWidth + kNumberReach) + MostValueLineBytes(Layout.thac0Label) +
    MostValueLineBytes(Layout.damageBonusLabel) + MostValueLineBytes(Layout.acBonusLabel) +
    MostValueLineBytes(Layout.hpBonusLabel) + kMostSavingThrowLinesBytes<Layout.savingThrows> +
    20 + kLineEndReach;

// Fixed lines, one line each, through the writer's own checks. False once the channel refuses
// a line.
inline bool WriteLines(std::span<const std::string_view> lines, LineWriter& out) {
  for (std::string_view line : lines) {
    if (!out.text(line).endLine()) return false;
  }
  return true;
}

// One line a label: Indent blanks (0 to kDeepestSkillIndent), the label, the percentage as is,
// the mark if any.
template <int Indent>
[[gnu::always_inline]] inline void WriteSkillLines(std::span<const SkillLabel> labels,
                                                   const ThiefSkills& skills, LineCursor& out,
                                                   char mark = '\0') {
  static_assert(Indent >= 0 && Indent <= kDeepestSkillIndent);
  for (const SkillLabel& label : labels) {
    WriteValueLine(Indented(label, Indent), skills.*label.percentage, 0, out, mark);
  }
}
inline constexpr std::size_t kMostSkillLinesBytes =
    std::size(kThiefSkillLabels) * (kSkillLabelWidth + kNumberReach + 1 + kLineEndReach);
