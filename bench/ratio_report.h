// SPDX-License-Identifier: MIT
// The ratio table: each benchmark beside the floor it is held to, printed at the end of
// the run after the usual output.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace torvik::bench {

// A family held to a target against one floor family (FamilyFloor unless named), each
// Family/args run paired with the floor run whose arguments are the largest subset of
// its own. A family may be held to several floors, one target each.
struct RatioTarget {
  std::string family;
  double target;      // 0: printed without a target
  std::string floor;  // empty: family + "Floor"; with counters, the floor's name as shown
  // A family that times itself and its floor in the same iterations gives its times and
  // ratio as counters (per repetition; the median over repetitions): then these name
  // them, and `floor` only labels the row.
  struct Counters {
    std::string time;       // the run's own time, ns per call
    std::string floorTime;  // the floor's, ns per call
    std::string ratio;
  };
  Counters counters{};
};

// Passes every report on to `display` and keeps each run's CPU time per iteration and
// its counters (the medians when the run was repeated). Finalize prints the table to `table`.
class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> display,
                std::vector<RatioTarget> targets, std::ostream& table);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // One row of a family held to its counters.
  void PrintCounterRow(const std::string& name, const RatioTarget& target, int& met, int& missed);

  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  std::vector<RatioTarget> targets_;
  std::ostream& table_;
  struct Position {
    int64_t family;    // registration order
    int64_t instance;  // within the family
    std::string name;
  };
  std::vector<Position> order_;                         // sorted when the table is made
  std::map<std::string, std::vector<double>> samples_;  // ns per iteration, each repetition
  std::map<std::string, double> medians_;               // from the median aggregate
  std::map<std::string, std::map<std::string, double>> counters_;  // median, or the one run
};

}  // namespace torvik::bench
