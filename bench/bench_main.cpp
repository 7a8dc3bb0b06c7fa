// SPDX-License-Identifier: MIT
// Runs every benchmark and ends with the ratio table: each call beside its floor.
//
// Targets: the call end to end within 1.1 x its floor (reading the settings file, one
// of the module's sine and cosine pairs per computed row, storing the grid) and within
// 1.25 x its system floor (the reader's system calls made directly, the C library's
// sincos per computed row, the stores), the call and both floors timed in turn within
// the same iterations (call_bench.cpp says why), beside a third floor without a target that
// counts a pair for every angle the shape evaluates; the reader within 2 x a plain read of the same
// file; the preview within 4 x filling and encoding a flat image of its size; one sine
// and cosine pair of the module within 1.1 x the C library's sincos on the angles of
// power-of-two tooth counts and 1.5 x on those of other counts. The generator and the
// settings step are shown beside their shares of the call's floor, random angles beside
// sincos. A mate with a clearance or a backlash within 1.25 x the same mate without.

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "bench/bench_registry.h"
#include "bench/ratio_report.h"

int main(int argc, char** argv) {
  // A machine-readable format on stdout gets the table on stderr.
  bool machineFormat = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--benchmark_format=json" || argument == "--benchmark_format=csv") {
      machineFormat = true;
    }
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));

  if (!torvik::bench::RegisterCallBenchmarks()) return 1;
  torvik::bench::RegisterSettingsBenchmarks();
  if (!torvik::bench::RegisterHostBenchmarks()) return 1;
  torvik::bench::RegisterSineCosineBenchmarks();
  if (!torvik::bench::RegisterBoreBenchmarks()) return 1;
  if (!torvik::bench::RegisterMateBenchmarks()) return 1;

  // Per pair, the module's sine and cosine beside the C library's in the same iterations.
  const std::string kSinCosFloor = "sincos (same iterations)";
  const torvik::bench::RatioTarget::Counters kPairCounters{"pair_ns", "sincos_pair_ns",
                                                           "per_sincos"};
  torvik::bench::RatioReporter reporter(
      std::unique_ptr<benchmark::BenchmarkReporter>(benchmark::CreateDefaultDisplayReporter()),
      {{"Call", 1.1, "floor (same iterations)", {"call_ns", "floor_ns", "per_floor"}},
       {"Call",
        1.25,
        "system floor (same iterations)",
        {"call_ns", "system_floor_ns", "per_system_floor"}},
       {"Call",
        0.0,
        "shape floor: every angle (same iterations)",
        {"call_ns", "shape_floor_ns", "per_shape_floor"}},
       {"Generator", 0.0, "GeneratorFloor"},
       {"SettingsLoader", 0.0, "SettingsLoaderFloor"},
       {"ProfileLookup", 2.0, "raw read (same iterations)", {"lookup_ns", "read_ns", "per_read"}},
       {"Preview", 4.0, "PreviewFloor"},
       {"SinCosPowerOfTwo", 1.1, kSinCosFloor, kPairCounters},
       {"SinCosOtherCount", 1.5, kSinCosFloor, kPairCounters},
       {"SinCosRandom", 0.0, kSinCosFloor, kPairCounters},
       {"BoredRun", 1.5, "BoredRunFloor"},
       // A mate with a fit beside the same mate without.
       {"Mate", 1.25, "no fit (same iterations)", {"fit_ns", "plain_ns", "per_plain"}}},
      machineFormat ? std::cerr : std::cout);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
