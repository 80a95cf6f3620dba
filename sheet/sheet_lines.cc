#include "sheet/sheet_lines.h"

namespace {

// Every ability score takes two columns on both sheets, so the second labels line up.
constexpr int kScoreColumns = 2;

// The values of the skill lines stand in one column only while every label is as wide as the
// first.
constexpr bool AllAsWideAsTheFirst(std::span<const SkillLabel> labels) {
  for (const SkillLabel& label : labels) {
    if (label.text.size() != labels.front().text.size()) return false;
  }
  return true;
}
static_assert(AllAsWideAsTheFirst(kThiefSkillLabels));

}  // namespace

bool WriteLines(std::span<const std::string_view> lines, TextChannel& channel) {
  for (std::string_view line : lines) {
    channel.writeText(line);
    if (!channel.endLine()) return false;
  }
  return true;
}

bool WriteValueLine(std::string_view label, long value, int width, TextChannel& channel,
                    std::string_view after) {
  channel.writeText(label);
  channel.writeNumber(value, width);
  channel.writeText(after);
  return channel.endLine();
}

bool WriteScorePairLine(std::string_view label, long score, std::string_view secondLabel,
                        long value, TextChannel& channel) {
  channel.writeText(label);
  channel.writeNumber(score, kScoreColumns);
  return WriteValueLine(secondLabel, value, 0, channel);
}

bool WriteSkillLines(std::span<const SkillLabel> labels, int indent, const ThiefSkills& skills,
                     TextChannel& channel, std::string_view after) {
  for (const SkillLabel& label : labels) {
    channel.writeText({}, indent);  // an empty text in indent columns: the blanks alone
    if (!WriteValueLine(label.text, skills.*label.percentage, 0, channel, after)) return false;
  }
  return true;
}
