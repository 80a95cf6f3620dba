// What one roll costs, against the least it could cost. A roll is what the roll loop does for
// every re-roll: the three rolling stages and the screen sheet. Printing a sheet is timed on its
// own. The least cost, the limit, is that of the random draws the roll makes and of copying the
// bytes it writes into a buffer, measured in the same run; the summary at the end gives each
// roll as a multiple of its limit. Every roll and print also counts the heap allocations made
// while it runs, which must be none. An allocation makes the exit status 1; a roll over its
// goal is only reported, since a busy machine can push a time over.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// Every benchmark and the counting start from the same generator state.
constexpr std::uint32_t kSeed = 1;
// Rolls made to count the draws and bytes of an average roll.
constexpr int kCountedRolls = 10000;

// Bytes stored in place: writing them never allocates. Far larger than any sheet.
class FixedBuffer {
 public:
  static constexpr std::size_t kCapacity = 8192;

  bool append(std::string_view bytes) {
    if (bytes.size() > kCapacity - size_) return false;
    std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return true;
  }
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }

 private:
  char bytes_[kCapacity];
  std::size_t size_ = 0;
};

// A smart screen whose bytes go into a buffer, as a terminal's would, and no keyboard.
class MemoryScreen final : public ConsoleDevice {
 public:
  IoResult readByte(int, unsigned char&) override { return {IoStatus::kEnd}; }
  IoResult write(std::string_view bytes) override {
    if (!buffer.append(bytes)) return {IoStatus::kFailed, ENOSPC};
    return {IoStatus::kOk};
  }
  bool isInteractive() const override { return false; }
  bool isSmart() const override { return true; }

  FixedBuffer buffer;
};

// The paper: the printer channel's bytes go into a buffer.
class MemoryPaper final : public ByteSink {
 public:
  bool write(std::string_view bytes) override { return buffer.append(bytes); }

  FixedBuffer buffer;
};

// A smart screen that is a pipe: every write is a write(2), counted, and the reader drains the
// pipe after each roll, as a terminal or another program would.
class PipeScreen final : public ConsoleDevice {
 public:
  PipeScreen() {
    ok_ = pipe(ends_) == 0;
    if (ok_) (void)fcntl(ends_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeScreen() override {
    if (!ok_) return;
    close(ends_[0]);
    close(ends_[1]);
  }
  PipeScreen(const PipeScreen&) = delete;
  PipeScreen& operator=(const PipeScreen&) = delete;

  IoResult readByte(int, unsigned char&) override { return {IoStatus::kEnd}; }
  IoResult write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ++writes;
      const ssize_t done = ::write(ends_[1], bytes.data(), bytes.size());
      if (done < 0) return {IoStatus::kFailed, errno};
      bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return {IoStatus::kOk};
  }
  bool isInteractive() const override { return false; }
  bool isSmart() const override { return true; }

  bool ok() const { return ok_; }
  void drain() {
    char bytes[4096];
    while (::read(ends_[0], bytes, sizeof bytes) > 0) {
    }
  }

  long writes = 0;

 private:
  int ends_[2] = {-1, -1};
  bool ok_ = false;
};

// Passes draws on and counts them.
class CountingRandom final : public Random {
 public:
  explicit CountingRandom(Random& random) : random_(random) {}
  int RandomBelow(int n) override {
    ++draws_;
    return random_.RandomBelow(n);
  }
  long draws() const { return draws_; }

 private:
  Random& random_;
  long draws_ = 0;
};

// One benchmarked class with what its average roll and print make, counted before the timing.
struct Subject {
  CharacterClass characterClass;
  // Also through the pipe and on paper: the Fighter the simplest class, the Magic-User draws a
  // spellbook, the Thief and the Monk compute thieving percentages.
  bool representative = false;
  double draws = 0;        // per roll
  double screenBytes = 0;  // per roll, the screen clearing included
  double paperBytes = 0;   // of the sheet printed from the first roll, the one timed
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

// The draws and bytes of an average roll of the subject's class, and the bytes of the sheet
// printed from the first roll. The number of draws varies from roll to roll (height bands,
// exceptional strength, spells drawn twice).
void CountDrawsAndBytes(Subject& subject) {
  MemoryScreen screen;
  Console console(screen);
  MemoryPaper paper;
  TextChannel printer(paper);
  LinearCongruentialRandom generator(kSeed);
  CountingRandom random(generator);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  double screenBytes = 0;
  for (int i = 0; i < kCountedRolls; ++i) {
    screen.buffer.clear();
    Roll(record, console, random);
    screenBytes += static_cast<double>(screen.buffer.size());
    if (i == 0) PrintCharacterSheet(record, printer);
  }
  subject.draws = static_cast<double>(random.draws()) / kCountedRolls;
  subject.screenBytes = screenBytes / kCountedRolls;
  subject.paperBytes = static_cast<double>(paper.buffer.size());
}

// Runs body as the timed loop and reports the counters every benchmark shares, so that all
// rows make one table: the allocations made in the loop, and the draws and bytes of one pass.
template <typename Body>
void Measure(benchmark::State& state, double draws, double bytes, Body body) {
  StartCountingAllocations();
  for (auto _ : state) body();
  state.counters["allocs"] = static_cast<double>(StopCountingAllocations());
  state.counters["draws"] = draws;
  state.counters["bytes"] = bytes;
}

void RollBenchmark(benchmark::State& state, const Subject& subject) {
  MemoryScreen screen;
  Console console(screen);
  LinearCongruentialRandom random(kSeed);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  Measure(state, subject.draws, subject.screenBytes, [&] {
    screen.buffer.clear();
    Roll(record, console, random);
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
  Measure(state, subject.draws, subject.screenBytes, [&] {
    Roll(record, console, random);
    screen.drain();
    ++rolls;
  });
  state.counters["writes"] =
      rolls > 0 ? static_cast<double>(screen.writes) / static_cast<double>(rolls) : 0;
}

void PrintBenchmark(benchmark::State& state, const Subject& subject) {
  MemoryScreen screen;
  Console console(screen);
  LinearCongruentialRandom random(kSeed);
  CharacterRecord record = HumanOfClass(subject.characterClass);
  Roll(record, console, random);
  MemoryPaper paper;
  TextChannel printer(paper);
  Measure(state, 0, subject.paperBytes, [&] {
    paper.buffer.clear();
    PrintCharacterSheet(record, printer);
  });
  if (printer.failed()) state.SkipWithError("the printed sheet did not fit the paper buffer");
}

// The limit: the same number of draws from the same generator written inline, each a die of
// six faces, and one copy of the same number of bytes.
void LimitBenchmark(benchmark::State& state, double averageDraws, double averageBytes) {
  const long draws = std::lround(averageDraws);
  const auto bytes = static_cast<std::size_t>(std::lround(averageBytes));
  std::uint32_t generator = kSeed;
  static char source[FixedBuffer::kCapacity];
  static char target[FixedBuffer::kCapacity];
  Measure(state, static_cast<double>(draws), static_cast<double>(bytes), [&] {
    for (long i = 0; i < draws; ++i) {
      generator = generator * 134775813u + 1u;
      benchmark::DoNotOptimize((generator >> 16) % 6u + 1u);
    }
    std::memcpy(target, source, bytes);
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  });
}

// The statistic of repetitions that the summary uses.
constexpr const char* kLeast = "least";

// Registers a benchmark with the least of its repetitions as a statistic of its own.
template <typename... Args>
void Register(const std::string& name, Args&&... args) {
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->ComputeStatistics(kLeast, [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
      });
}

// Benchmark names: the measured one and its limit.
std::string RollName(const Subject& subject) {
  return "Roll/" + std::string(classDisplayName(subject.characterClass));
}
std::string PipeRollName(const Subject& subject) {
  return "RollToPipe/" + std::string(classDisplayName(subject.characterClass));
}
std::string PrintName(const Subject& subject) {
  return "Print/" + std::string(classDisplayName(subject.characterClass));
}
std::string LimitName(const std::string& name) { return name + "/limit"; }

// The console table, then a summary of every measured benchmark against its limit.
class SummaryReporter final : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // A single run gives the figures; with repetitions, the least of them does, as a busy
      // machine only adds time. The other aggregates (mean, median, deviation) carry counters
      // of their own and are left out.
      const bool least = run.run_type == Run::RT_Aggregate && run.aggregate_name == kLeast;
      Figures& figures = figures_[run.run_name.function_name];
      // Allocations count in every repetition.
      if (run.run_type == Run::RT_Iteration) {
        const auto allocs = run.counters.find("allocs");
        if (allocs != run.counters.end() && allocs->second.value > figures.allocations) {
          figures.allocations = allocs->second.value;
        }
      }
      if (!least && (run.run_type != Run::RT_Iteration || figures.fromLeast)) continue;
      figures.nanoseconds = run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e9;
      figures.fromLeast = least;
      const auto writes = run.counters.find("writes");
      if (writes != run.counters.end()) figures.writes = writes->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nCPU time against the limit (the same random draws, one copy of the same bytes)."
        << "\nGoal: a roll within " << kGoalRatio << " times its limit; no allocation in any.\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %6s %8s %8s %10s %11s %7s  %s\n", "", "draws", "bytes",
                  "ns", "limit ns", "x limit", "allocs", "goal");
    out << line;
    for (const Subject& subject : gSubjects) {
      summarise(out, RollName(subject), subject.draws, subject.screenBytes, kGoalRatio);
    }
    for (const Subject& subject : gSubjects) {
      summarise(out, PrintName(subject), 0, subject.paperBytes, kNoRatioGoal);
    }
    out << "\nThe roll through the real screen sink into a pipe. Goal: 1 to " << kGoalWrites
        << " writes a sheet.\n";
    std::snprintf(line, sizeof line, "%-22s %8s %8s %7s  %s\n", "", "ns", "writes", "allocs",
                  "goal");
    out << line;
    for (const Subject& subject : gSubjects) summarisePipe(out, PipeRollName(subject));
  }

  // Whether any benchmark allocated.
  bool allocated() const { return allocated_; }

 private:
  struct Figures {
    double nanoseconds = -1;
    double allocations = 0;
    double writes = -1;
    bool fromLeast = false;
  };

  // A print has no draws to weigh its text against, so only the allocations count for it.
  static constexpr double kNoRatioGoal = -1;

  void summarise(std::ostream& out, const std::string& name, double draws, double bytes,
                 double goalRatio) {
    const auto measured = figures_.find(name);
    const auto limit = figures_.find(LimitName(name));
    if (measured == figures_.end() || limit == figures_.end()) return;  // filtered out
    const Figures& cost = measured->second;
    const double ratio = cost.nanoseconds / limit->second.nanoseconds;
    const bool met = (goalRatio < 0 || ratio <= goalRatio) && cost.allocations == 0;
    if (cost.allocations != 0) allocated_ = true;
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %6.1f %8.1f %8.1f %10.1f %10.1fx %7.0f  %s\n",
                  name.c_str(), draws, bytes, cost.nanoseconds, limit->second.nanoseconds, ratio,
                  cost.allocations, met ? "met" : "MISSED");
    out << line;
  }

  void summarisePipe(std::ostream& out, const std::string& name) {
    const auto measured = figures_.find(name);
    if (measured == figures_.end()) return;  // filtered out
    const Figures& cost = measured->second;
    // A sheet reaches the screen in at least one write: a count of 0 is a broken counter.
    const bool met = cost.writes > 0 && cost.writes <= kGoalWrites && cost.allocations == 0;
    if (cost.allocations != 0) allocated_ = true;
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %8.1f %8.2f %7.0f  %s\n", name.c_str(),
                  cost.nanoseconds, cost.writes, cost.allocations, met ? "met" : "MISSED");
    out << line;
  }

  std::map<std::string, Figures> figures_;
  bool allocated_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  // Each measured benchmark right before its limit, so both run under the same conditions.
  for (Subject& subject : gSubjects) {
    CountDrawsAndBytes(subject);
    const std::string roll = RollName(subject);
    Register(roll, RollBenchmark, subject);
    Register(LimitName(roll), LimitBenchmark, subject.draws, subject.screenBytes);
  }
  for (const Subject& subject : gSubjects) {
    if (!subject.representative) continue;
    Register(PipeRollName(subject), PipeRollBenchmark, subject);
  }
  for (const Subject& subject : gSubjects) {
    if (!subject.representative) continue;
    const std::string print = PrintName(subject);
    Register(print, PrintBenchmark, subject);
    Register(LimitName(print), LimitBenchmark, 0.0, subject.paperBytes);
  }

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.allocated() ? 1 : 0;
}
