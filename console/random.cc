#include "console/random.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::uint32_t kMultiplier = 134775813u;
constexpr std::uint32_t kIncrement = 1u;

constexpr std::uint32_t NextState(std::uint32_t state) { return state * kMultiplier + kIncrement; }

// The state k steps on is a linear function of the state now, multiplier * state + increment
// (mod 2^32). A handful of draws worked out from one state this way do not wait on one
// another, as draws made in turn each wait for the state before.
struct Jump {
  std::uint32_t multiplier;
  std::uint32_t increment;

  constexpr std::uint32_t from(std::uint32_t state) const { return multiplier * state + increment; }
};

// Draws worked out side by side.
constexpr std::size_t kStride = 8;

// kJumps[k] takes the state k steps on, for k from 0 to kStride.
constexpr auto kJumps = [] {
  std::array<Jump, kStride + 1> jumps{};
  jumps[0] = {1u, 0u};
  for (std::size_t k = 1; k <= kStride; ++k) {
    jumps[k] = {jumps[k - 1].multiplier * kMultiplier,
                jumps[k - 1].increment * kMultiplier + kIncrement};
  }
  return jumps;
}();
static_assert([] {
  std::uint32_t state = 0x08088406u;
  for (const Jump& jump : kJumps) {
    if (jump.from(0x08088406u) != state) return false;
    state = NextState(state);
  }
  return true;
}());

// The draws of as many calls of RandomBelow in turn, each the upper 16 bits of its state taken
// by reduce: a stride at a time from the one state, then the rest in turn.
template <typename Reduce>
std::uint32_t Fill(std::uint32_t state, std::span<int> draws, Reduce reduce) {
  for (; draws.size() >= kStride; draws = draws.subspan(kStride)) {
#pragma GCC unroll 8
    for (std::size_t k = 0; k < kStride; ++k) {
      draws[k] = static_cast<int>(reduce(kJumps[k + 1].from(state) >> 16));
    }
    state = kJumps[kStride].from(state);
  }
  for (int& draw : draws) {
    state = NextState(state);
    draw = static_cast<int>(reduce(state >> 16));
  }
  return state;
}

}  // namespace

int LinearCongruentialRandom::RandomBelow(int n) {
  state_ = NextState(state_);
  return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
}

void LinearCongruentialRandom::FillRandomBelow(int n, std::span<int> draws) {
  // A die of six faces, the draw of every ability score, divides by a constant.
  if (n == 6) {
    state_ = Fill(state_, draws, [](std::uint32_t high) { return high % 6u; });
  } else {
    const auto bound = static_cast<std::uint32_t>(n);
    state_ = Fill(state_, draws, [bound](std::uint32_t high) { return high % bound; });
  }
}

void SeedRandomFromClock(LinearCongruentialRandom& random, const TimeOfDay& now) {
  const auto seconds =
      static_cast<std::uint32_t>((now.hours * 60 + now.minutes) * 60 + now.seconds);
  random.seed(seconds * 100u + static_cast<std::uint32_t>(now.hundredths));
}
