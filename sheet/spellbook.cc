/*
 * Gives both spell lists the same one-entry table, and defines two functions that return without
 * touching the record, the screen or the random source.
 */
#include "sheet/spellbook.h"

namespace {
constexpr std::string_view kNone[] = {""};
}

const std::span<const std::string_view> MagicUserSpells = kNone;
const std::span<const std::string_view> IllusionistSpells = kNone;

void DrawSpellbook(CharacterRecord& record, std::span<const std::string_view> spells,
                   TextChannel& screen, Random& random) {
  (void)record, (void)spells, (void)screen, (void)random;
}

void SetSpellPoints(CharacterRecord& record, TextChannel& screen) { (void)record, (void)screen; }
