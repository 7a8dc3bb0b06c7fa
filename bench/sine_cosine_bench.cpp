// SPDX-License-Identifier: MIT
// One sine and cosine pair of the module beside the C library's sincos, on the angles
// one call of the generator forms for a tooth count (the helical ring with its
// polygonal bore: every row angle, the turned angles past the last row and the bore
// corners) and on random angles of a full turn, the whole set evaluated kBlockSets
// times by each in turn (timed_in_turn.h). The counters are nanoseconds per pair for
// each and their ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/timed_in_turn.h"
#include "generator/sine_cosine.h"

namespace torvik::bench {
namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr int32_t kMostRows = 129;
constexpr int32_t kTurnedSteps = 4;
constexpr int32_t kRandomAngles = 1024;

// The angles of one helical ring call with Count teeth in the 129-row grid, each formed
// as the generator forms it.
std::vector<double> GeneratorAngles(int32_t count) {
  const int32_t toothCycle = 4 * count;
  const int32_t rows = toothCycle < kMostRows ? toothCycle : kMostRows;
  std::vector<double> angles;
  for (int32_t step = 0; step < rows + kTurnedSteps; ++step) {
    angles.push_back(static_cast<double>(step) / static_cast<double>(toothCycle) * kFullTurn);
  }
  for (int32_t tooth = 0; tooth <= (rows - 1) / 4 + 1; ++tooth) {
    angles.push_back((static_cast<double>(tooth) + 0.375) / static_cast<double>(count) * kFullTurn);
  }
  return angles;
}

std::vector<double> RandomAngles() {
  std::mt19937_64 engine(42);
  std::vector<double> angles;
  for (int32_t i = 0; i < kRandomAngles; ++i) {
    angles.push_back(static_cast<double>(engine() >> 11) * 0x1p-53 * kFullTurn);
  }
  return angles;
}

constexpr int kBlockSets = 16;

void ModulePairs(const std::vector<double>& angles, std::vector<SineCosine>& results) {
  for (std::size_t i = 0; i < angles.size(); ++i) results[i] = SinCos(angles[i]);
  benchmark::DoNotOptimize(results.data());
  benchmark::ClobberMemory();
}

void LibraryPairs(const std::vector<double>& angles, std::vector<SineCosine>& results) {
  for (std::size_t i = 0; i < angles.size(); ++i) {
    ::sincos(angles[i], &results[i].sine, &results[i].cosine);
  }
  benchmark::DoNotOptimize(results.data());
  benchmark::ClobberMemory();
}

void BenchPairs(benchmark::State& state, const std::vector<double>& angles) {
  std::vector<SineCosine> results(angles.size());
  const std::array<double, 2> perSet = TimeInTurn<2>(
      state, {[&] { ModulePairs(angles, results); }, [&] { LibraryPairs(angles, results); }},
      kBlockSets);
  const auto pairs = static_cast<double>(angles.size());
  state.counters["pair_ns"] = perSet[0] / pairs;
  state.counters["sincos_pair_ns"] = perSet[1] / pairs;
  state.counters["per_sincos"] = perSet[0] / perSet[1];
}

void RegisterPair(const std::string& family, const std::string& arguments,
                  const std::vector<double>& angles) {
  benchmark::RegisterBenchmark((family + arguments).c_str(), BenchPairs, angles);
}

}  // namespace

void RegisterSineCosineBenchmarks() {
  for (const int32_t count : {16, 32, 128}) {
    RegisterPair("SinCosPowerOfTwo", "/Count:" + std::to_string(count), GeneratorAngles(count));
  }
  for (const int32_t count : {24, 1000, 997}) {
    RegisterPair("SinCosOtherCount", "/Count:" + std::to_string(count), GeneratorAngles(count));
  }
  RegisterPair("SinCosRandom", "/FullTurn", RandomAngles());
}

}  // namespace torvik::bench
