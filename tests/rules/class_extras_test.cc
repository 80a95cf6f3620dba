/*
 * Runs RollClassExtras on hand-built records with scripted draws and checks what lands in the
 * record's tail and how many draws were taken. Spell casters take six draws for their spellbook
 * and the other classes none. One test carries a single record through several classes, since what
 * one class leaves in the tail can still be there for the next.
 */
#include "rules/class_extras.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Intelligence 15 gives 6 spell points and Dexterity 16 gives a Thief 30 in open locks; the
// expected values below rest on these scores.
CharacterRecord Human(CharacterClass characterClass) {
  CharacterRecord r{};
  r.race = Race::Human;
  r.characterClass = characterClass;
  r.intelligence = 15;
  r.dexterity = 16;
  return r;
}

// One roll's extras from the scripted draws, which must all be used.
void Roll(CharacterRecord& record, const std::vector<int>& draws) {
  ScriptedRandom random(draws);
  RollClassExtras(record, random);
  EXPECT_EQ(random.remaining(), 0u) << "scripted draws left over";
}

}  // namespace

TEST(ClassExtras, OnlySpellCastersDraw) {
  for (int code = 0; code < kClassCount; ++code) {
    const auto characterClass = static_cast<CharacterClass>(code);
    SCOPED_TRACE(classDisplayName(characterClass));
    CharacterRecord record = Human(characterClass);
    const bool caster = characterClass == CharacterClass::MagicUser ||
                        characterClass == CharacterClass::Illusionist;
    // A class that should not draw gets an empty script, and used() then confirms the count for
    // both kinds.
    ScriptedRandom random(caster ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{});
    RollClassExtras(record, random);
    EXPECT_EQ(random.used(), caster ? 6u : 0u);
  }
}

TEST(ClassExtras, EachClassFillsItsOwnTailVariant) {
  // One record through characters of several classes, as in a run.
  CharacterRecord record = Human(CharacterClass::MagicUser);
  Roll(record, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(record.tail.spells.spellbook[0], "Unseen Servant");
  EXPECT_EQ(record.tail.spells.spellbook[5], "Cantrip");
  EXPECT_EQ(record.tail.spells.spellPoints, 6);

  record.characterClass = CharacterClass::Thief;
  Roll(record, {});
  EXPECT_EQ(record.tail.thiefSkills.pickPockets, 30);
  EXPECT_EQ(record.tail.thiefSkills.openLocks, 30) << "Dexterity 16 adds 5";

  {
    SCOPED_TRACE("an Assassin gets no percentages");
    record.characterClass = CharacterClass::Assassin;
    // Taken after the Thief's roll, so the tail holds real values that a stray write would change.
    const ClassTail before = record.tail;
    Roll(record, {});
    EXPECT_EQ(std::memcmp(&before, &record.tail, sizeof before), 0) << "the tail is untouched";
  }

  record.characterClass = CharacterClass::Monk;
  record.dexterity = 17;
  Roll(record, {});
  EXPECT_EQ(record.tail.thiefSkills.openLocks, 35);
  // Neither the Assassin nor the Monk wrote this field, so the 30 from the Thief's roll is still
  // there.
  EXPECT_EQ(record.tail.thiefSkills.pickPockets, 30) << "the Thief's pick pockets stays";

  record.characterClass = CharacterClass::Illusionist;
  record.intelligence = 17;
  Roll(record, {14, 13, 12, 11, 10, 9});
  EXPECT_EQ(record.tail.spells.spellbook[0], "Phantasmal Force");
  EXPECT_EQ(record.tail.spells.spellbook[5], "Wall of Fog");
  EXPECT_EQ(record.tail.spells.spellPoints, 7);
}
