#include "console/random.h"

#include <ctime>

int LinearCongruentialRandom::RandomBelow(int n) {
  state_ = state_ * 134775813u + 1u;
  return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
}

void SeedRandomFromClock(LinearCongruentialRandom& random) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::uint32_t hundredths = static_cast<std::uint32_t>(now.tv_nsec / 10'000'000);
  const std::uint32_t seconds =
      static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
  random.seed(seconds * 100u + hundredths);
}
