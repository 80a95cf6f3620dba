/*
 * Checks how spells are drawn into a record and how Intelligence sets the spell points. A scripted
 * random source fixes the draws, so the redraw order, the resulting slots and the bounds asked for
 * can be compared exactly. A seeded source then repeats the draw over many seeds to check what
 * must hold whatever is drawn: six different spells, taken from the class list. Stored carries the
 * result from the record's slots into plain strings, which the draw tests compare in slot order.
 */
#include "rules/spellbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using SixSpells = std::array<std::string, kSpellbookSize>;

SixSpells Stored(const CharacterRecord& record) {
  SixSpells stored;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    stored[i] = std::string(record.tail.spells.spellbook[i].view());
  }
  return stored;
}

}  // namespace

TEST(Spellbook, RedrawsEachEntryUntilItDiffersFromAllOthers) {
  // First draws 3, 3, 3, 0, 1, 2. Entry 1: the redraw 0 meets draw 4 later in the same scan
  // and is redrawn to 5. Entry 2: the redraw 5 meets entry 1, which that scan had already
  // passed, so only a second scan catches it; then 17. Entries 3 to 6 keep their draws.
  ScriptedRandom random({3, 3, 3, 0, 1, 2, 0, 5, 5, 17});
  CharacterRecord record{};
  record.characterClass = CharacterClass::MagicUser;
  DrawSpellbook(record, MagicUserSpells, random);

  const SixSpells expected = {"Cantrip",        "Sleep",        "Light",
                              "Unseen Servant", "Detect Magic", "Magic Missile"};
  EXPECT_EQ(Stored(record), expected);
  EXPECT_EQ(random.remaining(), 0u) << "every scripted draw, and no more";
  // The parentheses matter: this is ten copies of 19, six first draws plus four redraws, while
  // braces would make a vector of the two numbers 10 and 19.
  EXPECT_EQ(random.bounds(), std::vector<int>(10, 19));
}

TEST(Spellbook, DrawsIndexTheClassList) {
  struct Case {
    const char* note;
    std::span<const SpellText> spells;
    // Six different indices, so nothing is redrawn and the bounds further down number exactly
    // kSpellbookSize.
    std::vector<int> draws;
    SixSpells expected;
    int listSize;
  };
  const Case cases[] = {
      {"magic-user, Message drawable",
       MagicUserSpells,
       {0, 18, 17, 12, 6, 11},
       {"Unseen Servant", "Message", "Sleep", "Dancing Lights", "Find Familiar", "Wizard Mark"},
       19},
      {"illusionist",
       IllusionistSpells,
       {0, 14, 7, 11, 10, 1},
       {"Spook", "Phantasmal Force", "Light", "Detect Invisibility", "Detect Illusion",
        "Chromatic Orb"},
       15},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    ScriptedRandom random(row.draws);
    CharacterRecord record{};
    DrawSpellbook(record, row.spells, random);
    EXPECT_EQ(Stored(record), row.expected);
    EXPECT_EQ(random.bounds(), std::vector<int>(kSpellbookSize, row.listSize));
  }
}

TEST(Spellbook, SixDifferentSpellsOfTheListNeverReadMagic) {
  const std::span<const SpellText> lists[] = {MagicUserSpells, IllusionistSpells};
  for (std::span<const SpellText> spells : lists) {
    SCOPED_TRACE(spells.size());
    std::set<std::string> everDrawn;
    // One record for every book, as in a run of re-rolls.
    CharacterRecord record{};
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      LinearCongruentialRandom random(seed);
      DrawSpellbook(record, spells, random);

      const SixSpells stored = Stored(record);
      const std::set<std::string> distinct(stored.begin(), stored.end());
      ASSERT_EQ(distinct.size(), stored.size()) << "seed " << seed;
      for (const std::string& spell : stored) {
        ASSERT_NE(spell, "Read Magic");
        ASSERT_NE(std::find(spells.begin(), spells.end(), spell), spells.end()) << spell;
      }
      everDrawn.insert(stored.begin(), stored.end());
    }
    // The entries were found in the list above, so equal sizes mean that no list entry was missed
    // in 400 books. It holds only while the list has no duplicates, since the set would count
    // those once.
    EXPECT_EQ(everDrawn.size(), spells.size()) << "every spell of the list can be drawn";
  }
}

// Points go up by one at 13, 15 and 17, and 19 is back at the 4 of 9 to 12. The rows sit on both
// sides of these steps.
TEST(SpellPoints, RaisedByHighIntelligence) {
  struct Case {
    int intelligence;
    int points;
  };
  const Case cases[] = {
      {9, 4}, {12, 4}, {13, 5}, {14, 5}, {15, 6}, {16, 6}, {17, 7}, {18, 7}, {19, 4},
  };
  CharacterRecord record{};
  record.characterClass = CharacterClass::MagicUser;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.intelligence);
    record.intelligence = static_cast<std::int8_t>(row.intelligence);
    SetSpellPoints(record);
    EXPECT_EQ(record.tail.spells.spellPoints, row.points);
  }
}
