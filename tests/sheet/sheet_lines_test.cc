/*
 * Composes the common block and the skill lines from data that prints as long as its types allow,
 * and checks that neither outgrows the byte count its template constant promises. LongestRecord
 * supplies the record, and ComposeWithin supplies a buffer of exactly that many bytes with guard
 * bytes behind it. Each test then looks at the guard, the number of lines and a sample of the
 * text, so that a block that fits only because a line is missing fails too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "sheet/common_block.h"
#include "sheet/skill_lines.h"

namespace {

// A layout with the longest labels either sheet has.
constexpr SavingThrowLayout kLongestSavingThrows = {
    .headingColumn = 26,
    .itemColumn = 28,
    .hitPointColumns = 3,
    .feetColumns = 2,
    .footMark = " ' ",
    .inchMark = " \"",
};
constexpr CommonBlockLayout kLongestLayout = {
    .thac0Label = "       THAC0 :        ",
    .damageBonusLabel = "       Damage Bonus : +",
    .acBonusLabel = "   AC Bonus/Penalty : ",
    .hpBonusLabel = "   Hp Bonus/Penalty : ",
    .savingThrows = kLongestSavingThrows,
};

// The lines end in CR LF, so an overrun that stores a line end behind the room changes at least
// one guard byte.
constexpr char kGuard = '\x5a';

// Every text as long in bytes as it can be kept, every number as long as its type allows: the
// most a block's lines can take.
CharacterRecord LongestRecord() {
  CharacterRecord r{};
  std::string name;
  // One character of four bytes, the longest UTF-8 encoding there is, so the text has 4 *
  // kMaxLength bytes.
  for (std::size_t i = 0; i < NameText::kMaxLength; ++i) name += "\xf0\x9d\x94\x8a";
  r.name.assign(name);
  std::string sex;
  for (std::size_t i = 0; i < SexText::kMaxLength; ++i) sex += "\xf0\x9d\x94\x8a";
  r.sex.assign(sex);
  r.race = Race::HalfOrc;
  r.characterClass = CharacterClass::Fighter;
  r.strength = 18;  // with the exceptional strength of a warrior
  r.tail.exceptionalStrength = std::numeric_limits<std::int8_t>::min();
  // The minimum prints longer than the maximum because of its sign: -128 takes four characters,
  // 127 only three.
  for (std::int8_t* score : {&r.intelligence, &r.wisdom, &r.dexterity, &r.constitution, &r.charisma,
                             &r.comeliness, &r.hpBonus, &r.acBonus}) {
    *score = std::numeric_limits<std::int8_t>::min();
  }
  for (std::int16_t* value : {&r.hitPoints, &r.armorClass, &r.heightFeet, &r.heightInches,
                              &r.weight, &r.thac0, &r.damageBonus}) {
    *value = std::numeric_limits<std::int16_t>::min();
  }
  r.savingThrows = {-128, -128, -128, -128, -128};
  return r;
}

// Composes into room of exactly Most bytes with guard bytes behind: what was composed, and
// whether the guard stayed.
template <std::size_t Most, class Compose>
std::pair<std::string, bool> ComposeWithin(Compose compose) {
  // The 64 bytes behind Most belong to the array, so an overrun of up to that length is seen as a
  // changed guard instead of being undefined behaviour.
  std::array<char, Most + 64> room;
  room.fill(kGuard);
  LineCursor out(room.data());
  compose(out);
  const bool kept =
      std::all_of(room.begin() + Most, room.end(), [](char c) { return c == kGuard; });
  return {std::string(room.data(), out.end()), kept};
}

}  // namespace

TEST(SheetLines, TheLongestCommonBlockStaysWithinItsRoom) {
  const CharacterRecord record = LongestRecord();
  // The bound is a compile-time constant of the layout; block and bound must be given the same
  // layout.
  const auto [lines, kept] = ComposeWithin<kMostCommonBlockBytes<kLongestLayout>>(
      [&](LineCursor& out) { WriteCommonBlock<kLongestLayout>(record, out); });
  EXPECT_TRUE(kept) << "stored past the block's room";
  EXPECT_LE(lines.size(), kMostCommonBlockBytes<kLongestLayout>);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 13);
  EXPECT_NE(lines.find("Strength :       18/-128\r\n"), std::string::npos);
  EXPECT_NE(lines.find("Hit Points :     -32768"), std::string::npos);
}

TEST(SheetLines, TheLongestSkillLinesStayWithinTheirRoom) {
  ThiefSkills skills{};
  for (std::int8_t* skill :
       {&skills.pickPockets, &skills.openLocks, &skills.hideInShadows, &skills.hearNoise,
        &skills.moveSilently, &skills.climbWalls, &skills.findRemoveTraps}) {
    *skill = std::numeric_limits<std::int8_t>::min();
  }
  const auto [lines, kept] = ComposeWithin<kMostSkillLinesBytes>([&](LineCursor& out) {
    WriteSkillLines<kDeepestSkillIndent>(kThiefSkillLabels, skills, out, '%');
  });
  EXPECT_TRUE(kept) << "stored past the lines' room";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7);
  EXPECT_NE(lines.find("      Pick Pockets :      -128%\r\n"), std::string::npos);
}
