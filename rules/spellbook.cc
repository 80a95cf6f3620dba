#include "rules/spellbook.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Indexed by the draw. "Message" is the last entry, so every draw of a Magic-User can give it.
constexpr std::string_view kMagicUserSpellNames[] = {
    "Unseen Servant", "Detect Magic",  "Magic Missile",  "Light",         "Shield",
    "Cantrip",        "Find Familiar", "Charm Person",   "Burning Hands", "Feather Fall",
    "Identify",       "Wizard Mark",   "Dancing Lights", "Enlarge",       "Shocking Grasp",
    "Spider Climb",   "Friends",       "Sleep",          "Message",
};

constexpr std::string_view kIllusionistSpellNames[] = {
    "Spook",           "Chromatic Orb",       "Hypnotism",      "Color Spray",   "Dancing Lights",
    "Darkness",        "Gaze Reflection",     "Light",          "Phantom Armor", "Wall of Fog",
    "Detect Illusion", "Detect Invisibility", "Audible Glamer", "Change Self",   "Phantasmal Force",
};

// Read Magic opens every spellbook from this fixed text; it is never drawn or stored.
constexpr std::string_view kReadMagic = "Read Magic";

// A list the spellbook can use: each text fits a spellbook entry, no two are the same (so six
// different draws give six different spells), Read Magic is not among them, and there are
// enough spells for six different draws.
constexpr bool IsUsableList(std::span<const std::string_view> spells) {
  if (spells.size() < kSpellbookSize) return false;
  for (std::size_t i = 0; i < spells.size(); ++i) {
    if (spells[i].size() > SpellText::kMaxLength || spells[i] == kReadMagic) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (spells[i] == spells[j]) return false;
    }
  }
  return true;
}
static_assert(IsUsableList(kMagicUserSpellNames));
static_assert(IsUsableList(kIllusionistSpellNames));

// The names stored as spellbook entries are, so that drawing an entry is one copy of known
// size.
template <std::size_t N>
constexpr std::array<SpellText, N> AsEntries(const std::string_view (&names)[N]) {
  std::array<SpellText, N> entries{};
  for (std::size_t i = 0; i < N; ++i) entries[i].assign(names[i]);
  return entries;
}
constexpr auto kMagicUserSpells = AsEntries(kMagicUserSpellNames);
constexpr auto kIllusionistSpells = AsEntries(kIllusionistSpellNames);

// Whether draws[i] equals another of the six. Counted without a branch on each: a draw meets
// another only about once a spellbook.
bool MeetsAnother(const int (&draws)[kSpellbookSize], int i) {
  int same = 0;
#pragma GCC unroll 6
  for (const int draw : draws) same += draw == draws[i] ? 1 : 0;
  return same > 1;  // draws[i] meets itself
}

// Redraws draws[i] until it equals none of the other five. Each redraw is made when the draw
// meets another, so the redraws are those of scanning the others again and again until a whole
// scan meets none.
void MakeDifferentFromOthers(int (&draws)[kSpellbookSize], int i, int listSize, Random& random) {
  while (MeetsAnother(draws, i)) draws[i] = random.RandomBelow(listSize);
}

// The six first draws, then each entry made to differ from the others in turn; every draw
// comes in that order. Stores the spells as entries 1 to 6.
void DrawSpells(SpellPointsAndBook& book, std::span<const SpellText> spells, Random& random) {
  const int listSize = static_cast<int>(spells.size());
  int draws[kSpellbookSize];
  random.FillRandomBelow(listSize, draws);
  for (int i = 0; i < kSpellbookSize; ++i) {
    MakeDifferentFromOthers(draws, i, listSize, random);
    book.spellbook[i] = spells[static_cast<std::size_t>(draws[i])];
  }
}

// 4, raised to 5, 6 or 7 by an Intelligence of 13 to 18.
std::int16_t SpellPointsFor(int intelligence) {
  switch (intelligence) {
    case 13:
    case 14:
      return 5;
    case 15:
    case 16:
      return 6;
    case 17:
    case 18:
      return 7;
    default:
      return 4;
  }
}

}  // namespace

const std::span<const SpellText> MagicUserSpells = kMagicUserSpells;
const std::span<const SpellText> IllusionistSpells = kIllusionistSpells;

void DrawSpellbook(CharacterRecord& record, std::span<const SpellText> spells, Random& random) {
  DrawSpells(record.tail.spells, spells, random);
}

void SetSpellPoints(CharacterRecord& record) {
  record.tail.spells.spellPoints = SpellPointsFor(record.intelligence);
}
