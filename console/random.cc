#include "console/random.h"

namespace {

std::uint32_t NextState(std::uint32_t state) { return state * 134775813u + 1u; }

}  // namespace

int LinearCongruentialRandom::RandomBelow(int n) {
  state_ = NextState(state_);
  return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
}

void LinearCongruentialRandom::FillRandomBelow(int n, std::span<int> draws) {
  std::uint32_t state = state_;
  if (n == 6) {
    for (int& draw : draws) {
      state = NextState(state);
      draw = static_cast<int>((state >> 16) % 6u);
    }
  } else {
    for (int& draw : draws) {
      state = NextState(state);
      draw = static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    }
  }
  state_ = state;
}

void SeedRandomFromClock(LinearCongruentialRandom& random, const TimeOfDay& now) {
  const auto seconds =
      static_cast<std::uint32_t>((now.hours * 60 + now.minutes) * 60 + now.seconds);
  random.seed(seconds * 100u + static_cast<std::uint32_t>(now.hundredths));
}
