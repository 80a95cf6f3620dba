#pragma once
// The thieving percentages under their labels, on both sheets.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "character/record.h"
#include "sheet/sheet_lines.h"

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
