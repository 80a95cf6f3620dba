#include "console/random.h"

int LinearCongruentialRandom::RandomBelow(int n) {
  state_ = state_ * 134775813u + 1u;
  const std::uint32_t high = state_ >> 16;
  const auto bound = static_cast<std::uint32_t>(n);
  if (bound > kHighMask) return static_cast<int>(high);  // below every such bound already
  // The remainder without a division, by the bound's reciprocal: exact for a 16-bit value and
  // a bound below 2^16. The callers draw with the same bound many times in a row (the dice), so
  // the reciprocal is worked out only when the bound changes.
  if (bound != bound_) {
    bound_ = bound;
    reciprocal_ = std::uint64_t{0xffffffffu} / bound + 1;
  }
  const auto quotient = static_cast<std::uint32_t>((high * reciprocal_) >> 32);
  return static_cast<int>(high - quotient * bound);
}

void SeedRandomFromClock(LinearCongruentialRandom& random, const TimeOfDay& now) {
  const auto seconds =
      static_cast<std::uint32_t>((now.hours * 60 + now.minutes) * 60 + now.seconds);
  random.seed(seconds * 100u + static_cast<std::uint32_t>(now.hundredths));
}
