// SPDX-License-Identifier: MIT
// The module's call end to end, through the built module file as a host calls it, and
// the generator alone; each beside the least work it must do. The call has two floors,
// both making the system calls the module's reader makes, directly, and storing the
// grid: one with the module's own sine and cosine per computed row (the floor), one
// with the C library's sincos a user's own code would call (the system floor). A third,
// without a target, counts a pair of the module's for every angle the shape evaluates
// (the shape floor): it shows what the other two leave out.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/floors.h"
#include "bench/raw_read.h"
#include "bench/scratch_files.h"
#include "bench/timed_in_turn.h"
#include "generator/shape_generator.h"
#include "generator/sine_cosine.h"
#include "loader/module_loader.h"
#include "settings/shape_settings.h"
#include "torvik/mesh_buffer.h"
#include "torvik/torvik_plugin.h"

namespace torvik::bench {
namespace {

constexpr int32_t kTypeCount = 8;  // ProfileType 0 to 7
constexpr int32_t kAspectRates[] = {1, 0};

// Typical tooth counts: the most that still close the wheel in each grid.
int32_t TypicalCount(int32_t aspectRate) { return aspectRate == 1 ? 32 : 16; }

std::string Arguments(int32_t type, int32_t aspectRate) {
  return "/Type:" + std::to_string(type) + "/AspectRate:" + std::to_string(aspectRate);
}

std::vector<std::byte>& HostBuffer() {
  static std::vector<std::byte> buffer(kMeshBufferSize, std::byte{0x5B});
  return buffer;
}

struct CallCase {
  int32_t type;
  int32_t aspectRate;
  std::string file;         // as the floor opens it
  std::u16string hostPath;  // as the host passes it
};

// A module that did not read the file would be measured doing less than its work.
bool HeaderFollowsFile(const std::byte* buffer, const CallCase& call) {
  const GridShape grid = ShapeOf(call.aspectRate, TypicalCount(call.aspectRate));
  return LoadInt32(buffer, kRowCountOffset) == grid.rowCount &&
         LoadInt32(buffer, kColumnCountOffset) == grid.columnCount &&
         static_cast<int>(buffer[kClosedProfileOffset]) == (call.type > 2 ? 1 : 0);
}

// The call and its three floors timed in turn (timed_in_turn.h), in blocks of
// kBlockCalls. The counters are nanoseconds per call and the ratios; repeated, each
// is the median over the repetitions.
constexpr int kBlockCalls = 32;

void BenchCall(benchmark::State& state, PluginExecKV7Function exec, const CallCase& call) {
  std::byte* const buffer = HostBuffer().data();
  const char16_t* pathVariable = call.hostPath.c_str();
  std::vector<unsigned char> chunk(kReadChunkSize);
  const int32_t count = TypicalCount(call.aspectRate);
  const GridShape grid = ShapeOf(call.aspectRate, count);
  const ShapeAngles angles = ShapeAnglesOf(call.type, grid);
  const std::array<double, 4> nanoseconds =
      TimeInTurn<4>(state,
                    {[&] {
                       exec(&pathVariable, buffer);
                       benchmark::ClobberMemory();
                     },
                     [&] {
                       benchmark::DoNotOptimize(ReadAsTheModule(call.file.c_str(), chunk));
                       SinCosAndStore(buffer, grid);
                     },
                     [&] {
                       benchmark::DoNotOptimize(ReadAsTheModule(call.file.c_str(), chunk));
                       LibrarySinCosAndStore(buffer, grid);
                     },
                     [&] {
                       benchmark::DoNotOptimize(ReadAsTheModule(call.file.c_str(), chunk));
                       ShapeSinCosAndStore(buffer, grid, angles, count);
                     }},
                    kBlockCalls);
  if (!HeaderFollowsFile(buffer, call)) {
    // The floors leave zeros: the header is the call's only if the call ran last.
    exec(&pathVariable, buffer);
    if (!HeaderFollowsFile(buffer, call))
      state.SkipWithError("the header does not follow the settings file");
  }
  state.counters["call_ns"] = nanoseconds[0];
  state.counters["floor_ns"] = nanoseconds[1];
  state.counters["system_floor_ns"] = nanoseconds[2];
  state.counters["per_floor"] = nanoseconds[0] / nanoseconds[1];
  state.counters["per_system_floor"] = nanoseconds[0] / nanoseconds[2];
  state.counters["shape_floor_ns"] = nanoseconds[3];
  state.counters["per_shape_floor"] = nanoseconds[0] / nanoseconds[3];
}

void BenchGenerator(benchmark::State& state, ShapeSettings settings) {
  std::byte* const buffer = HostBuffer().data();
  GeneratorCounters counters;
  for (auto _ : state) {
    ShapeGenerator(buffer, settings, counters);
    benchmark::ClobberMemory();
  }
}

void BenchGeneratorFloor(benchmark::State& state, GridShape grid) {
  std::byte* const buffer = HostBuffer().data();
  for (auto _ : state) SinCosAndStore(buffer, grid);
}

// One torvik::SinCos at each row angle of a full turn of 128 rows; the time is per pair.
void BenchSinCos(benchmark::State& state) {
  constexpr int32_t kRows = 128;
  for (auto _ : state) {
    for (int32_t row = 0; row < kRows; ++row) {
      benchmark::DoNotOptimize(SinCos(static_cast<double>(row) / kRows * 6.283185307179586));
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["per_pair_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRows),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

bool RegisterCallBenchmarks() {
  std::string error;
  // Loaded for the rest of the process, as a host keeps it.
  const loader::LoadedModule module =
      loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
  if (module.handle == nullptr || module.exec == nullptr) {
    std::fprintf(stderr, "cannot load Torvik.kvp beside the benchmark: %s\n", error.c_str());
    return false;
  }

  std::vector<CallCase> calls;  // each benchmark keeps its own copy
  calls.reserve(kTypeCount * 2);
  for (const int32_t aspectRate : kAspectRates) {
    for (int32_t type = 0; type < kTypeCount; ++type) {
      const std::string name =
          "settings-" + std::to_string(type) + "-" + std::to_string(aspectRate) + ".ini";
      const auto file =
          WriteScratchFile(name, SettingsText(aspectRate, type, TypicalCount(aspectRate)));
      calls.push_back({type, aspectRate, file.string(), file.u16string()});
    }
  }
  for (const CallCase& call : calls) {
    const std::string arguments = Arguments(call.type, call.aspectRate);
    benchmark::RegisterBenchmark(("Call" + arguments).c_str(), BenchCall, module.exec, call)
        ->Unit(benchmark::kMicrosecond);
  }

  benchmark::RegisterBenchmark("SinCos/rows:128", BenchSinCos)->Unit(benchmark::kMicrosecond);
  for (const int32_t aspectRate : kAspectRates) {
    const GridShape grid = ShapeOf(aspectRate, TypicalCount(aspectRate));
    benchmark::RegisterBenchmark(
        ("GeneratorFloor/AspectRate:" + std::to_string(aspectRate)).c_str(), BenchGeneratorFloor,
        grid)
        ->Unit(benchmark::kMicrosecond);
    for (int32_t type = 0; type < kTypeCount; ++type) {
      ShapeSettings settings;
      settings.AspectRate = aspectRate;
      settings.Type = type;
      settings.Count = TypicalCount(aspectRate);
      settings.Depth = 20.0;
      benchmark::RegisterBenchmark(("Generator" + Arguments(type, aspectRate)).c_str(),
                                   BenchGenerator, settings)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}

}  // namespace torvik::bench
