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
  std::string floor;  // empty: family + "Floor"
};

// Passes every report on to `display` and keeps each run's CPU time per iteration (the
// median when the run was repeated). Finalize prints the table to `table`.
class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> display,
                std::vector<RatioTarget> targets, std::ostream& table);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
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
};

}  // namespace torvik::bench
