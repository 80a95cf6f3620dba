// What one roll costs, against the least it could cost. A roll is what the roll loop does for
// every re-roll: the three rolling stages and the screen sheet. Printing a sheet is timed on its
// own. The least cost, the limit, is that of the very draws the roll makes, with the same sizes
// in the same order from the same generator, and of one copy of the bytes it writes. The rolls
// of a cycle from a fixed seed are noted first; each benchmark then times batches of them and
// of their limit in turn, so that both meet the same machine, and reports their ratio. Every
// roll and print also counts the heap allocations made while it runs, which must be none. An
// allocation makes the exit status 1; a roll over its goal is only reported, since a busy
// machine can push a time over.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/memory_devices.h"
#include "bench/paired_timing.h"
#include "bench/roll_summary.h"
#include "character/record.h"
#include "console/console.h"
#include "console/console_device.h"
#include "console/random.h"
#include "console/text_channel.h"
#include "driver/run.h"
#include "measure/counting_allocator.h"
#include "sheet/printed_sheet.h"

namespace {

// A roll in memory must stay within this multiple of its limit (the aim is 3).
constexpr double kGoalRatio = 4.0;
// A sheet through the real screen sink may take at most this many writes.
constexpr double kGoalWrites = 2.0;
// Every cycle of rolls starts from this generator state.
constexpr std::uint32_t kSeed = 1;
// Rolls in a cycle: the benchmark makes them over and over, and its limit replays them.
constexpr std::size_t kCycle = 1000;
static_assert(kCycle % kBatch == 0);

// One call of the generator as a roll makes it: a draw below `size` (RandomBelow), or `count`
// of them at once (FillRandomBelow).
struct Draw {
  int size;
  std::size_t count;
};
// The most draws one call makes: the dice of all the ability scores.
constexpr std::size_t kMostDrawsACall = 64;

// Passes draws on and notes every call.
class RecordingRandom final : public Random {
 public:
  RecordingRandom(Random& random, std::vector<Draw>& calls) : random_(random), calls_(calls) {}
  int RandomBelow(int n) override {
    calls_.push_back({n, 1});
    return random_.RandomBelow(n);
  }
  void FillRandomBelow(int n, std::span<int> draws) override {
    calls_.push_back({n, draws.size()});
    random_.FillRandomBelow(n, draws);
  }

 private:
  Random& random_;
  std::vector<Draw>& calls_;
};

// One benchmarked class with what the rolls of its cycle make, noted before the timing.
struct Subject {
  CharacterClass characterClass;
  // Also through the pipe and on paper: the Fighter the simplest class, the Magic-User draws a
  // spellbook, the Thief and the Monk compute thieving percentages.
  bool representative = false;
  std::vector<Draw> calls{};               // of every roll of the cycle, in order
  std::vector<std::size_t> firstCall{};    // of each roll, and one past the last
  std::vector<std::size_t> screenBytes{};  // of each roll, the screen clearing included
  FixedBuffer sheet{};                     // what the first roll showed
  FixedBuffer paper{};                     // the sheet printed from the first roll
  double draws = 0;                        // per roll, on average
  double bytes = 0;                        // per roll, on average
};

// Every class is rolled; the four representative ones first.
Subject gSubjects[] = {
    {CharacterClass::Fighter, true}, {CharacterClass::MagicUser, true},
    {CharacterClass::Thief, true},   {CharacterClass::Monk, true},
    {CharacterClass::Cleric},        {CharacterClass::Druid},
    {CharacterClass::Ranger},        {CharacterClass::Barbarian},
    {CharacterClass::Paladin},       {CharacterClass::Cavalier},
    {CharacterClass::Illusionist},   {CharacterClass::Assassin},
};
static_assert(std::size(gSubjects) == kClassCount);

CharacterRecord HumanOfClass(CharacterClass characterClass) {
  CharacterRecord record{};
  record.name.assign("Dicewright Benchmark");  // the longest name the record keeps
  record.sex.assign("Male");
  record.race = Race::Human;
  record.characterClass = characterClass;
  return record;
}

// One roll as the roll loop makes it, flushed as before the question's read.
void Roll(CharacterRecord& record, Console& console, Random& random) {
  RollCharacter(record, console, random);
  console.flush();
}

// The limit's draws for one roll of the cycle: the same calls of the same generator, with
// nothing around them. The draws are summed so that none can be left out.
void ReplayDraws(const Subject& subject, std::size_t roll, LinearCongruentialRandom& generator) {
  int draws[kMostDrawsACall];
  int sum = 0;
  for (std::size_t i = subject.firstCall[roll]; i < subject.firstCall[roll + 1]; ++i) {
    const Draw call = subject.calls[i];
    if (call.count == 1) {
      sum += generator.RandomBelow(call.size);
    } else {
      generator.FillRandomBelow(call.size, std::span(draws, call.count));
      for (std::size_t k = 0; k < call.count; ++k) sum += draws[k];
    }
  }
  benchmark::DoNotOptimize(sum);
}

// Notes the calls and bytes of every roll of the subject's cycle and the sheet printed from
// the first; false when the limit's replay would not make the same draws.
bool NoteCycle(Subject& subject) {
  MemoryScreen screen;
  Console console(screen);
  MemoryPaper paper;
  TextChannel printer(paper);
  LinearCongruentialRandom generator(kSeed);
  RecordingRandom random(generator, subject.calls);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  std::size_t draws = 0;
  std::size_t bytes = 0;
  for (std::size_t roll = 0; roll < kCycle; ++roll) {
    screen.buffer.clear();
    subject.firstCall.push_back(subject.calls.size());
    Roll(record, console, random);
    subject.screenBytes.push_back(screen.buffer.size());
    bytes += screen.buffer.size();
    if (roll == 0) {
      subject.sheet.append({screen.buffer.data(), screen.buffer.size()});
      PrintCharacterSheet(record, printer);
      subject.paper.append({paper.buffer.data(), paper.buffer.size()});
    }
  }
  subject.firstCall.push_back(subject.calls.size());
  for (const Draw& call : subject.calls) {
    if (call.count > kMostDrawsACall) return false;
    draws += call.count;
  }
  subject.draws = static_cast<double>(draws) / kCycle;
  subject.bytes = static_cast<double>(bytes) / kCycle;
  // Replayed, the cycle must leave the generator where the rolls left it.
  LinearCongruentialRandom replay(kSeed);
  for (std::size_t roll = 0; roll < kCycle; ++roll) ReplayDraws(subject, roll, replay);
  return replay.state() == generator.state();
}

// Where the limit copies its bytes to.
FixedBuffer gCopy;

void RollBenchmark(benchmark::State& state, const Subject& subject) {
  MemoryScreen screen;
  Console console(screen);
  LinearCongruentialRandom random(kSeed);
  LinearCongruentialRandom limitGenerator(kSeed);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  screen.buffer.keepApartFrom(console.screen().gathered().data());
  gCopy.keepApartFrom(subject.sheet.data());
  MeasurePaired(
      state, kCycle,
      [&](std::size_t roll) {
        if (roll == 0) random.seed(kSeed);
        screen.buffer.clear();
        Roll(record, console, random);
      },
      [&](std::size_t roll) {
        if (roll == 0) limitGenerator.seed(kSeed);
        ReplayDraws(subject, roll, limitGenerator);
        gCopy.clear();
        gCopy.append({subject.sheet.data(), subject.screenBytes[roll]});
        benchmark::ClobberMemory();
      });
}

// The same roll through the console's real screen sink into a pipe: the bytes leave the
// process as they do in a run, with the write system calls of a sheet as a counter.
void PipeRollBenchmark(benchmark::State& state, const Subject& subject) {
  PipeScreen screen;
  if (!screen.ok()) {
    state.SkipWithError("no pipe");
    return;
  }
  Console console(screen);
  LinearCongruentialRandom random(kSeed);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  long rolls = 0;
  StartCountingAllocations();
  for (auto _ : state) {
    Roll(record, console, random);
    screen.drain();
    ++rolls;
  }
  state.counters[kAllocationCounter] = static_cast<double>(StopCountingAllocations());
  state.counters[kWriteCounter] =
      rolls > 0 ? static_cast<double>(screen.writes) / static_cast<double>(rolls) : 0;
}

// A printed sheet of the first roll, against one copy of its bytes.
void PrintBenchmark(benchmark::State& state, const Subject& subject) {
  MemoryScreen screen;
  Console console(screen);
  LinearCongruentialRandom random(kSeed);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  Roll(record, console, random);
  MemoryPaper paper;
  TextChannel printer(paper);
  paper.buffer.keepApartFrom(printer.gathered().data());
  gCopy.keepApartFrom(subject.paper.data());
  MeasurePaired(
      state, kBatch,
      [&](std::size_t) {
        paper.buffer.clear();
        PrintCharacterSheet(record, printer);
      },
      [&](std::size_t) {
        gCopy.clear();
        gCopy.append({subject.paper.data(), subject.paper.size()});
        benchmark::ClobberMemory();
      });
  if (printer.failed()) state.SkipWithError("the printed sheet did not fit the paper buffer");
}

std::string NameOf(const char* what, const Subject& subject) {
  return std::string(what) + "/" + std::string(classDisplayName(subject.characterClass));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  std::vector<SummaryReporter::PairedRow> paired;
  std::vector<std::string> piped;
  for (Subject& subject : gSubjects) {
    if (!NoteCycle(subject)) {
      std::fprintf(stderr, "roll benchmark: the limit does not make the draws of the rolls\n");
      return 1;
    }
    const std::string roll = NameOf("Roll", subject);
    benchmark::RegisterBenchmark(roll.c_str(), RollBenchmark, subject)->UseManualTime();
    paired.push_back({roll, subject.draws, subject.bytes, kGoalRatio});
  }
  for (const Subject& subject : gSubjects) {
    if (!subject.representative) continue;
    const std::string pipe = NameOf("RollToPipe", subject);
    benchmark::RegisterBenchmark(pipe.c_str(), PipeRollBenchmark, subject);
    piped.push_back(pipe);
  }
  for (const Subject& subject : gSubjects) {
    if (!subject.representative) continue;
    const std::string print = NameOf("Print", subject);
    benchmark::RegisterBenchmark(print.c_str(), PrintBenchmark, subject)->UseManualTime();
    paired.push_back(
        {print, 0, static_cast<double>(subject.paper.size()), SummaryReporter::kNoRatioGoal});
  }

  SummaryReporter reporter(paired, piped, kGoalWrites);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.allocated() ? 1 : 0;
}
