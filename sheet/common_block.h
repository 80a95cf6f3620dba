#pragma once
// The common block of both sheets, from the name line to "Special Abilities : ", with the
// saving throws on the right of its lines from Charisma to Weight; each sheet gives its layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "character/record.h"
#include "sheet/sheet_lines.h"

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

// ---- The block ----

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
inline constexpr std::string_view kNameLabel = "Name :           ";
inline constexpr std::string_view kNameToSex = ", the ";
inline constexpr std::string_view kSpecialAbilitiesLine = "Special Abilities : ";

template <const CommonBlockLayout& Layout>
[[gnu::always_inline]] inline void WriteCommonBlock(const CharacterRecord& record,
                                                    LineCursor& out) {
  // The race adjective ends in a blank, so the class name follows it directly.
  out.text(kNameLabel)
      .text(record.name)
      .text(kNameToSex)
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
  out.text(kSpecialAbilitiesLine).endLine();
}
template <const CommonBlockLayout& Layout>
inline constexpr std::size_t kMostCommonBlockBytes =
    (kNameLabel.size() + LineCursor::kStoredTextReach<NameText::kMaxLength> + kNameToSex.size() +
     LineCursor::kStoredTextReach<SexText::kMaxLength> + 1 +
     LineCursor::kStoredTextReach<RaceAdjectiveText::kMaxLength> +
     LineCursor::kStoredTextReach<ClassNameText::kMaxLength> + kLineEndReach) +
    (kFirstLabelWidth + kNumberReach + 1 + kNumberReach + kLineEndReach) +
    4 * (kFirstLabelWidth + kNumberReach) + MostValueLineBytes(Layout.thac0Label) +
    MostValueLineBytes(Layout.damageBonusLabel) + MostValueLineBytes(Layout.acBonusLabel) +
    MostValueLineBytes(Layout.hpBonusLabel) + kMostSavingThrowLinesBytes<Layout.savingThrows> +
    kSpecialAbilitiesLine.size() + kLineEndReach;
