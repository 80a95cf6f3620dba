#pragma once
// The roll benchmark's report: Google Benchmark's table, then a summary of every measured
// benchmark against its limit, timed side by side in the same run. Each repetition gives one
// figure; the summary shows their range and weighs the median against the goal.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The counters a paired benchmark reports, in nanoseconds an item: the measured work, its
// limit and their ratio over the same items.
inline constexpr const char* kWorkCounter = "ns";
inline constexpr const char* kLimitCounter = "limit_ns";
inline constexpr const char* kRatioCounter = "x_limit";
inline constexpr const char* kAllocationCounter = "allocs";
inline constexpr const char* kWriteCounter = "writes";

class SummaryReporter final : public benchmark::ConsoleReporter {
 public:
  // One line of the summary: a paired benchmark with the draws and bytes of an item, and the
  // most its ratio may be (none: only its allocations count).
  struct PairedRow {
    std::string name;
    double draws;
    double bytes;
    double goalRatio;
  };
  static constexpr double kNoRatioGoal = -1;

  SummaryReporter(std::vector<PairedRow> paired, std::vector<std::string> piped, double goalWrites);

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // Whether any benchmark allocated.
  bool allocated() const { return allocated_; }

 private:
  // Every repetition's counters of one benchmark.
  struct Figures {
    std::vector<double> work;
    std::vector<double> limit;
    std::vector<double> ratio;
    std::vector<double> writes;
    double allocations = 0;
  };

  void summarise(std::ostream& out, const PairedRow& row);
  void summarisePipe(std::ostream& out, const std::string& name);

  std::vector<PairedRow> paired_;
  std::vector<std::string> piped_;
  double goalWrites_;
  std::map<std::string, Figures> figures_;
  bool allocated_ = false;
};
