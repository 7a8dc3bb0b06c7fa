// One sine and cosine pair of the module beside the C library's sincos, on the angles
// one call of the generator forms for a tooth count (the helical ring with its
// polygonal bore: every row angle, the turned angles past the last row and the bore
// corners) and on random angles of a full turn. Each iteration evaluates the whole set;
// the counter "pair" is the time of one pair.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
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

void SetPairCounter(benchmark::State& state, std::size_t pairs) {
  state.counters["pair"] =
      benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BenchModulePair(benchmark::State& state, const std::vector<double>& angles) {
  std::vector<SineCosine> results(angles.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < angles.size(); ++i) results[i] = SinCos(angles[i]);
    benchmark::DoNotOptimize(results.data());
    benchmark::ClobberMemory();
  }
  SetPairCounter(state, angles.size());
}

void BenchLibraryPair(benchmark::State& state, const std::vector<double>& angles) {
  std::vector<SineCosine> results(angles.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < angles.size(); ++i) {
      ::sincos(angles[i], &results[i].sine, &results[i].cosine);
    }
    benchmark::DoNotOptimize(results.data());
    benchmark::ClobberMemory();
  }
  SetPairCounter(state, angles.size());
}

void RegisterPair(const std::string& family, const std::string& arguments,
                  const std::vector<double>& angles) {
  benchmark::RegisterBenchmark((family + arguments).c_str(), BenchModulePair, angles);
  benchmark::RegisterBenchmark((family + "Floor" + arguments).c_str(), BenchLibraryPair, angles);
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
