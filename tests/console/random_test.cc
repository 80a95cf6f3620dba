#include "console/random.h"

#include <gtest/gtest.h>

TEST(LinearCongruentialRandom, FirstDrawsFollowTheFormula) {
  // From state 0: 0x00000001, 0x08088406, 0xdc6dac1f, 0x33dc589c; the draw is the upper
  // 16 bits (0, 2056, 56429, 13276) modulo n.
  LinearCongruentialRandom random(0);
  EXPECT_EQ(random.RandomBelow(100), 0);
  EXPECT_EQ(random.RandomBelow(100), 56);
  EXPECT_EQ(random.RandomBelow(6), 5);
  EXPECT_EQ(random.RandomBelow(32768), 13276);
  EXPECT_EQ(random.state(), 0x33dc589cu);
}

TEST(LinearCongruentialRandom, SameSeedSameRunAndBothEndsReached) {
  LinearCongruentialRandom first(123456789);
  LinearCongruentialRandom second(123456789);
  bool sawZero = false;
  bool sawFive = false;
  for (int i = 0; i < 1000; ++i) {
    const int draw = first.RandomBelow(6);
    ASSERT_EQ(draw, second.RandomBelow(6));
    ASSERT_GE(draw, 0);
    ASSERT_LT(draw, 6);
    sawZero |= draw == 0;
    sawFive |= draw == 5;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawFive);
}

TEST(LinearCongruentialRandom, SeedFromClockSetsHundredthsOfTheDay) {
  LinearCongruentialRandom random(0xffffffffu);
  SeedRandomFromClock(random, {0, 0, 0, 0});
  EXPECT_EQ(random.state(), 0u);
  SeedRandomFromClock(random, {1, 2, 3, 4});
  EXPECT_EQ(random.state(), ((1u * 60 + 2) * 60 + 3) * 100 + 4);
  SeedRandomFromClock(random, {23, 59, 59, 99});
  EXPECT_EQ(random.state(), 24u * 60 * 60 * 100 - 1);
}

TEST(LinearCongruentialRandom, DrawsInAHandfulAreTheSingleDrawsInTurn) {
  // Six faces take a way of their own, and every other bound another; a bound above 16 bits
  // leaves the draw as it is.
  for (const int bound : {1, 2, 4, 6, 15, 19, 100, 32768, 65535, 65536, 100000}) {
    SCOPED_TRACE(bound);
    LinearCongruentialRandom single(987654321);
    LinearCongruentialRandom handful(987654321);
    int draws[500];
    handful.FillRandomBelow(bound, draws);
    for (const int draw : draws) ASSERT_EQ(draw, single.RandomBelow(bound));
    EXPECT_EQ(handful.state(), single.state());
  }
  // Handfuls of every size around the ones the generator works out side by side.
  for (const int bound : {6, 19}) {
    for (std::size_t count = 0; count <= 35; ++count) {
      SCOPED_TRACE(testing::Message() << count << " draws below " << bound);
      LinearCongruentialRandom single(0x9e3779b9u);
      LinearCongruentialRandom handful(0x9e3779b9u);
      int draws[35];
      handful.FillRandomBelow(bound, std::span(draws, count));
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(draws[i], single.RandomBelow(bound));
      EXPECT_EQ(handful.state(), single.state());
    }
  }
}
