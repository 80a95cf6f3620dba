#pragma once
// The kinds of line both sheets are made of: fixed lines, "label, value, line end", and the
// thieving percentages under their labels. Each returns false once the channel refuses.

#include <cstdint>
#include <span>
#include <string_view>

#include "character/record.h"
#include "console/text_channel.h"

// One thieving skill: its label without the indent, all labels of one width so that the
// values line up, and where the record keeps the percentage.
struct SkillLabel {
  std::string_view text;
  std::int8_t ThiefSkills::*percentage;
};

// In the order the sheets show them, which is not the order stored.
inline constexpr SkillLabel kThiefSkillLabels[] = {
    {"Pick Pockets :      ", &ThiefSkills::pickPockets},
    {"Open Locks :        ", &ThiefSkills::openLocks},
    {"Find/Remove Traps : ", &ThiefSkills::findRemoveTraps},
    {"Move Silently :     ", &ThiefSkills::moveSilently},
    {"Hide in Shadows :   ", &ThiefSkills::hideInShadows},
    {"Hear Noise :        ", &ThiefSkills::hearNoise},
    {"Climb Walls :       ", &ThiefSkills::climbWalls},
};
// A Monk has every skill but pick pockets, the first.
inline constexpr std::span<const SkillLabel> kMonkSkillLabels =
    std::span(kThiefSkillLabels).subspan(1);

// Each text of lines as one line.
bool WriteLines(std::span<const std::string_view> lines, TextChannel& channel);

// label, then value right-aligned in width columns (0: as is), then after, then the line end.
bool WriteValueLine(std::string_view label, long value, int width, TextChannel& channel,
                    std::string_view after = {});

// label, an ability score in its two columns, secondLabel and value as is, the line end.
bool WriteScorePairLine(std::string_view label, long score, std::string_view secondLabel,
                        long value, TextChannel& channel);

// One line a label: indent blanks, the label, the percentage as is, after.
bool WriteSkillLines(std::span<const SkillLabel> labels, int indent, const ThiefSkills& skills,
                     TextChannel& channel, std::string_view after = {});
