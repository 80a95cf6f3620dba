#pragma once
// The run's one random generator. Random is abstract only so that tests can script the draws;
// the program uses LinearCongruentialRandom, seeded once from the clock.

#include <cstdint>
#include <span>

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from 0 to n - 1; n is at least 1.
  virtual int RandomBelow(int n) = 0;
  // Fills draws, in order, with what as many calls of RandomBelow(n) would give: one call for
  // a handful of dice, which lets the program's generator keep its state at hand between them.
  virtual void FillRandomBelow(int n, std::span<int> draws) {
    for (int& draw : draws) draw = RandomBelow(n);
  }
};

// state := state * 134775813 + 1 (mod 2^32); a draw is the upper 16 bits of the new state,
// modulo n.
class LinearCongruentialRandom final : public Random {
 public:
  explicit LinearCongruentialRandom(std::uint32_t state = 0) : state_(state) {}

  int RandomBelow(int n) override;
  void FillRandomBelow(int n, std::span<int> draws) override;

  std::uint32_t state() const { return state_; }
  void seed(std::uint32_t state) { state_ = state; }

 private:
  std::uint32_t state_;
};

// The local time of day, as the system's clock gives it.
struct TimeOfDay {
  int hours;
  int minutes;
  int seconds;
  int hundredths;
};

// Seeds from the local time of day: hundredths of a second since midnight.
void SeedRandomFromClock(LinearCongruentialRandom& random, const TimeOfDay& now);
