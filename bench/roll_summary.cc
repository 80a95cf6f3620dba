/*
 * Gathers the counters of every error-free repetition while Google Benchmark runs, then prints two
 * tables of its own after the library's. The library calls ReportRuns with finished runs, which
 * files their counters in figures_ under the benchmark's name; Finalize then looks up each name
 * given to the constructor and judges it against its goal. The names must therefore equal the
 * registered ones. allocated_ is set only while these tables are printed, so allocated() has its
 * answer only after Finalize.
 */
#include "bench/roll_summary.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The values must not be empty here or in the two helpers below; the summaries return early to
// ensure it.
double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}
double Most(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}
// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// middle two: 2, 3, 5, 9 gives 4.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A counter's value, or -1 where the run has none.
double CounterOf(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto counter = run.counters.find(name);
  return counter == run.counters.end() ? -1 : counter->second.value;
}

}  // namespace

// Colour codes are written only to a terminal, so redirected output stays plain text.
SummaryReporter::SummaryReporter(std::vector<PairedRow> paired, std::vector<std::string> piped,
                                 double goalWrites)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      paired_(std::move(paired)),
      piped_(std::move(piped)),
      goalWrites_(goalWrites) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Each repetition is a figure of its own; the aggregates are left to the table.
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    // The function name lacks suffixes such as the manual time mark, so it matches the registered
    // name and all repetitions share one entry.
    Figures& figures = figures_[run.run_name.function_name];
    // The largest count is kept, so one allocating repetition is enough to miss the goal. A
    // missing counter's -1 cannot lower the starting 0.
    figures.allocations = std::max(figures.allocations, CounterOf(run, kAllocationCounter));
    const double work = CounterOf(run, kWorkCounter);
    if (work >= 0) {
      figures.work.push_back(work);
      figures.limit.push_back(CounterOf(run, kLimitCounter));
      figures.ratio.push_back(CounterOf(run, kRatioCounter));
    }
    const double writes = CounterOf(run, kWriteCounter);
    if (writes >= 0) figures.writes.push_back(writes);
  }
  ConsoleReporter::ReportRuns(runs);
}

void SummaryReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::ostream& out = GetOutputStream();
  // The heading quotes the first row's goal, so paired_ must hold at least one row and begin with
  // a roll.
  out << "\nEach against its limit (the same draws of the generator, one copy of the same bytes),"
      << "\ntimed in alternating batches over the same rolls; ns the least of the repetitions."
      << "\nGoal: the median multiple of a roll within " << paired_.front().goalRatio
      << " times its limit; no allocation in any.\n";
  char line[200];
  std::snprintf(line, sizeof line, "%-22s %6s %7s %8s %9s %15s %7s %7s  %s\n", "", "draws", "bytes",
                "ns", "limit ns", "x limit range", "median", "allocs", "goal");
  out << line;
  for (const PairedRow& row : paired_) summarise(out, row);
  out << "\nThe roll through the real screen sink into a pipe. Goal: 1 to " << goalWrites_
      << " writes a sheet.\n";
  std::snprintf(line, sizeof line, "%-22s %8s %7s  %s\n", "", "writes", "allocs", "goal");
  out << line;
  for (const std::string& name : piped_) summarisePipe(out, name);
}

void SummaryReporter::summarise(std::ostream& out, const PairedRow& row) {
  const auto found = figures_.find(row.name);
  if (found == figures_.end() || found->second.work.empty()) return;  // filtered out
  const Figures& figures = found->second;
  const double median = Median(figures.ratio);
  // With a goal of 4, ratios of 3.8, 3.9 and 4.6 meet it, as their median is 3.9. A negative goal
  // skips this test.
  const bool met = (row.goalRatio < 0 || median <= row.goalRatio) && figures.allocations == 0;
  if (figures.allocations != 0) allocated_ = true;
  char range[40];
  std::snprintf(range, sizeof range, "%.2f to %.2f", Least(figures.ratio), Most(figures.ratio));
  char line[200];
  std::snprintf(line, sizeof line, "%-22s %6.1f %7.1f %8.1f %9.1f %15s %6.2fx %7.0f  %s\n",
                row.name.c_str(), row.draws, row.bytes, Least(figures.work), Least(figures.limit),
                range, median, figures.allocations, met ? "met" : "MISSED");
  out << line;
}

void SummaryReporter::summarisePipe(std::ostream& out, const std::string& name) {
  const auto found = figures_.find(name);
  if (found == figures_.end() || found->second.writes.empty()) return;  // filtered out
  const Figures& figures = found->second;
  // Unlike the ratio, writes are judged by the worst repetition: averages of 1.0 and 2.5 miss a
  // goal of 2.
  const double writes = Most(figures.writes);
  // A sheet reaches the screen in at least one write: a count of 0 is a broken counter.
  const bool met = Least(figures.writes) > 0 && writes <= goalWrites_ && figures.allocations == 0;
  if (figures.allocations != 0) allocated_ = true;
  char line[200];
  std::snprintf(line, sizeof line, "%-22s %8.2f %7.0f  %s\n", name.c_str(), writes,
                figures.allocations, met ? "met" : "MISSED");
  out << line;
}
