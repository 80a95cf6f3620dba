#include "console/random.h"

int LinearCongruentialRandom::RandomBelow(int n) {
  state_ = state_ * 134775813u + 1u;
  return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
}

void SeedRandomFromClock(LinearCongruentialRandom& random, const TimeOfDay& now) {
  const auto seconds =
      static_cast<std::uint32_t>((now.hours * 60 + now.minutes) * 60 + now.seconds);
  random.seed(seconds * 100u + static_cast<std::uint32_t>(now.hundredths));
}
