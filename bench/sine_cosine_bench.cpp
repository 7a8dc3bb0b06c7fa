// One sine and cosine pair of the module beside the C library's sincos, on the angles
// one call of the generator forms for a tooth count (the helical ring with its
// polygonal bore: every row angle, the turned angles past the last row and the bore
// corners) and on random angles of a full turn. Each iteration evaluates the whole set
// kBlockSets times with the module's pair and as many times with sincos, each block
// timed on its own (wall time of a pinned thread), the order turning from iteration to
// iteration, so that both share the machine's drift from second to second. The counters
// are nanoseconds per pair for each and their ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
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

constexpr int32_t kBlockSets = 16;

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
  using Clock = std::chrono::steady_clock;
  std::vector<SineCosine> results(angles.size());
  std::array<Clock::duration, 2> spent{};  // the module's, the C library's
  std::size_t turn = 0;
  for (auto _ : state) {
    for (std::size_t step = 0; step < spent.size(); ++step) {
      const std::size_t part = (turn + step) % spent.size();
      const Clock::time_point start = Clock::now();
      for (int32_t n = 0; n < kBlockSets; ++n) {
        (part == 0 ? ModulePairs : LibraryPairs)(angles, results);
      }
      spent[part] += Clock::now() - start;
    }
    turn = (turn + 1) % spent.size();
  }
  const double pairs =
      static_cast<double>(state.iterations()) * kBlockSets * static_cast<double>(angles.size());
  const auto nanoseconds = [&](std::size_t part) {
    return std::chrono::duration<double, std::nano>(spent[part]).count() / pairs;
  };
  state.counters["pair_ns"] = nanoseconds(0);
  state.counters["sincos_pair_ns"] = nanoseconds(1);
  state.counters["per_sincos"] = nanoseconds(0) / nanoseconds(1);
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
