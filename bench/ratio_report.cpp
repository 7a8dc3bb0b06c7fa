// SPDX-License-Identifier: MIT
#include "bench/ratio_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace torvik::bench {
namespace {

// Gathers CPU times and counters from benchmark runs while handing the same reports to another
// reporter, then prints a table that sets targeted benchmarks beside their floors. ReportRuns
// fills the maps keyed by run name and notes where each name belongs; Finalize reads them, so it
// must come after the last runs. A name is split at its slashes into a family, which selects the
// targets, and arguments, which select the floor run. Times are held in nanoseconds, and -1 stands
// for one that was not measured.
constexpr std::string_view kFloorSuffix = "Floor";

double NanosecondsPerUnit(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return 1.0;
    case benchmark::kMicrosecond:
      return 1e3;
    case benchmark::kMillisecond:
      return 1e6;
    case benchmark::kSecond:
      return 1e9;
  }
  return 1.0;
}

// "Family/a:1/b:2" as its family and its arguments.
std::pair<std::string, std::vector<std::string>> SplitName(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    // At the last part slash is npos, and npos - start is still at least what is left, so substr
    // takes the rest. Mate/Spur/backlash:0.15 gives the family Mate and the arguments Spur and
    // backlash:0.15.
    parts.push_back(name.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string family = parts.front();
  parts.erase(parts.begin());
  return {family, parts};
}

// An empty part is a subset of everything, so a floor run without arguments can serve every run.
bool IsSubset(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  return std::all_of(part.begin(), part.end(), [&](const std::string& argument) {
    return std::find(whole.begin(), whole.end(), argument) != whole.end();
  });
}

std::string FormatTime(double nanoseconds) {
  char text[32];
  if (nanoseconds >= 1e6) {
    std::snprintf(text, sizeof text, "%.3f ms", nanoseconds / 1e6);
  } else if (nanoseconds >= 1e3) {
    std::snprintf(text, sizeof text, "%.3f us", nanoseconds / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f ns", nanoseconds);
  }
  return text;
}

// Takes a copy, so the caller's samples keep their order. The values must not be empty, or middle
// - 1 would wrap round. Of 1, 2, 4 and 10 it gives (2 + 4) / 2 = 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// A target of 0 gives a dash and moves neither count. The unrounded ratio is compared: 1.2504 is
// printed as 1.250 in the row and still misses a target of 1.25.
std::string Verdict(double ratio, double target, int& met, int& missed) {
  if (target <= 0.0) return "-";
  const bool ok = ratio <= target;
  (ok ? met : missed) += 1;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %s", target, ok ? "met" : "MISSED");
  return text;
}

}  // namespace

void RatioReporter::PrintCounterRow(const std::string& name, const RatioTarget& target, int& met,
                                    int& missed) {
  char line[256];
  const auto found = counters_.find(name);
  // Gives -1 for a run without counters or a counter without an entry, so that the test below
  // catches both before Verdict can count the row.
  const auto value = [&](const std::string& key) {
    if (found == counters_.end()) return -1.0;
    const auto counter = found->second.find(key);
    return counter == found->second.end() ? -1.0 : counter->second;
  };
  const double time = value(target.counters.time);
  const double floorTime = value(target.counters.floorTime);
  const double ratio = value(target.counters.ratio);
  if (time <= 0.0 || floorTime <= 0.0 || ratio <= 0.0) {
    std::snprintf(line, sizeof line, "%-44s %12s  %-44s\n", name.c_str(), "-",
                  ("(no " + target.floor + " measured)").c_str());
    table_ << line;
    return;
  }
  const std::string verdict = Verdict(ratio, target.target, met, missed);
  std::snprintf(line, sizeof line, "%-44s %12s  %-44s %12s  %6.3f  %s\n", name.c_str(),
                FormatTime(time).c_str(), target.floor.c_str(), FormatTime(floorTime).c_str(),
                ratio, verdict.c_str());
  table_ << line;
}

RatioReporter::RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> display,
                             std::vector<RatioTarget> targets, std::ostream& table)
    : display_(std::move(display)), targets_(std::move(targets)), table_(table) {}

bool RatioReporter::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  display_->ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // The run's name without an aggregate's suffix, so that repetitions and their median meet
    // under one key.
    const std::string name = run.run_name.str();
    const double nanoseconds = run.GetAdjustedCPUTime() * NanosecondsPerUnit(run.time_unit);
    if (samples_.count(name) == 0 && medians_.count(name) == 0) {
      order_.push_back({run.family_index, run.per_family_instance_index, name});
    }
    if (run.run_type == Run::RT_Iteration) {
      samples_[name].push_back(nanoseconds);
      // Until a median arrives, each repetition overwrites the counters of the one before;
      // afterwards the median's values stand.
      if (medians_.count(name) == 0) {
        for (const auto& [key, counter] : run.counters) counters_[name][key] = counter.value;
      }
    } else if (run.aggregate_name == "median") {
      medians_[name] = nanoseconds;
      for (const auto& [key, counter] : run.counters) counters_[name][key] = counter.value;
    }
  }
}

void RatioReporter::Finalize() {
  display_->Finalize();
  // Repetitions may have been interleaved: the table keeps the order of registration.
  std::sort(order_.begin(), order_.end(), [](const Position& a, const Position& b) {
    return a.family != b.family ? a.family < b.family : a.instance < b.instance;
  });
  std::vector<std::string> names;
  for (const Position& position : order_) {
    // A name can be in order_ twice: an aggregate that is not the median fills neither map, so the
    // next report of that name is noted again.
    if (std::find(names.begin(), names.end(), position.name) == names.end()) {
      names.push_back(position.name);
    }
  }

  auto timeOf = [&](const std::string& name) {
    // The library's median goes first; without one the samples' own median serves, which for a
    // single run is that run's time.
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    const auto samples = samples_.find(name);
    return samples == samples_.end() || samples->second.empty() ? -1.0 : Median(samples->second);
  };

  char line[256];
  std::snprintf(line, sizeof line, "\n%-44s %12s  %-44s %12s  %6s  %s\n", "Benchmark", "Time",
                "Floor", "Floor time", "Ratio", "Target");
  table_ << line;
  int met = 0;
  int missed = 0;
  for (const std::string& name : names) {
    const auto [family, arguments] = SplitName(name);
    for (const RatioTarget& target : targets_) {
      // One row per matching target, so a family with two targets has two rows and a family
      // without a target has none.
      if (target.family != family) continue;
      if (!target.counters.ratio.empty()) {
        PrintCounterRow(name, target, met, missed);
        continue;
      }
      const std::string floorFamily =
          target.floor.empty() ? family + std::string(kFloorSuffix) : target.floor;

      // The floor run of the floor family whose arguments are the most of this run's.
      const std::string* floor = nullptr;
      std::size_t floorArguments = 0;
      for (const std::string& candidate : names) {
        const auto [candidateFamily, candidateArguments] = SplitName(candidate);
        if (candidateFamily != floorFamily) continue;
        if (!IsSubset(candidateArguments, arguments)) continue;
        // The strict comparison leaves a tie with the run registered first. For F/a:1/b:2, a floor
        // run with no arguments is taken at first, one with a:1 replaces it, and one with a:9 is
        // no subset.
        if (floor == nullptr || candidateArguments.size() > floorArguments) {
          floor = &candidate;
          floorArguments = candidateArguments.size();
        }
      }
      const double time = timeOf(name);
      const double floorTime = floor != nullptr ? timeOf(*floor) : -1.0;
      if (floor == nullptr || time <= 0.0 || floorTime <= 0.0) {
        std::snprintf(line, sizeof line, "%-44s %12s  %-44s\n", name.c_str(),
                      FormatTime(time).c_str(), ("(no " + floorFamily + " measured)").c_str());
        table_ << line;
        continue;
      }
      const double ratio = time / floorTime;
      const std::string verdict = Verdict(ratio, target.target, met, missed);
      std::snprintf(line, sizeof line, "%-44s %12s  %-44s %12s  %6.3f  %s\n", name.c_str(),
                    FormatTime(time).c_str(), floor->c_str(), FormatTime(floorTime).c_str(), ratio,
                    verdict.c_str());
      table_ << line;
    }
  }
  std::snprintf(line, sizeof line, "Targets met: %d, missed: %d\n", met, missed);
  table_ << line;
  table_.flush();
}

}  // namespace torvik::bench
