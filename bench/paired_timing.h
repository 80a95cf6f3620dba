#pragma once
// Times a piece of work and its limit side by side: a batch of items of one, then the same
// batch of the other, in turn, so that both meet the same spells of a busy machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

#include "bench/roll_summary.h"
#include "measure/counting_allocator.h"

// Items timed at once, the measured ones and then their limit, or the other way about.
inline constexpr std::size_t kBatch = 100;

// Nanoseconds that body takes for the items from `from` to `to`.
template <typename Body>
double TimeItems(Body& body, std::size_t from, std::size_t to) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = from; i < to; ++i) body(i);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count();
}

// Times work and its limit over the items of a cycle (0 to cycle - 1, in order, then again),
// a batch of one and then the same batch of the other, which goes first in turn. The
// benchmark's own time is the work's; the counters give both an item and their ratio, and
// the heap allocations made meanwhile.
template <typename Work, typename Limit>
void MeasurePaired(benchmark::State& state, std::size_t cycle, Work work, Limit limit) {
  std::size_t next = 0;
  double workNs = 0;
  double limitNs = 0;
  bool limitFirst = false;
  StartCountingAllocations();
  for (auto _ : state) {
    const std::size_t to = next + kBatch < cycle ? next + kBatch : cycle;
    const double limitBefore = limitFirst ? TimeItems(limit, next, to) : 0;
    const double workTime = TimeItems(work, next, to);
    const double limitAfter = limitFirst ? 0 : TimeItems(limit, next, to);
    state.SetIterationTime(workTime * 1e-9);
    workNs += workTime;
    limitNs += limitBefore + limitAfter;
    limitFirst = !limitFirst;
    next = to == cycle ? 0 : to;
  }
  state.counters[kAllocationCounter] = static_cast<double>(StopCountingAllocations());
  const double items = static_cast<double>(state.iterations()) * static_cast<double>(kBatch);
  state.counters[kWorkCounter] = workNs / items;
  state.counters[kLimitCounter] = limitNs / items;
  state.counters[kRatioCounter] = limitNs > 0 ? workNs / limitNs : 0;
}
