#pragma once
// The Barbarian's special abilities, the same lines on paper and on the screen, so that a
// player sees what the printout will carry. The percentages are part of the text.

#include <string_view>

inline constexpr std::string_view kBarbarianAbilities[] = {
    "   Barbarian Abilities :",
    "      +4 save vs. poison",
    "      +3 save vs. paralyzation, death magic, and polymorph",
    "      +2 save vs. rod, staff, wand, and breath weapon",
    "      Climb Cliffs & Trees :         85%",
    "      Hide in Natural Surroundings : 25%",
    "      Detect Illusion :               5%",
    "      Detect Magic :                 25%",
};
