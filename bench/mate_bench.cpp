// SPDX-License-Identifier: MIT
// A pair's search and proof (parts::MeshPair) on the meshes of the module's own wheels,
// with a fit (--clearance, --backlash) beside the same pair without one, the two timed
// in turn within the same iterations: a fit is held to 1.25 x the pair without.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/scratch_files.h"
#include "bench/timed_in_turn.h"
#include "facts/setting_keys.h"
#include "facts/settings_text.h"
#include "loader/module_loader.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "pair/pair.h"
#include "parts/mate.h"
#include "parts/meshing.h"
#include "sizes/wheel_sizes.h"

namespace torvik::bench {
namespace {

struct MateCase {
  const char* name;
  int type;
  double clearance;
  double backlash;
};

// The 24-tooth disc of tip radius 20 mm, 8 mm wide, and its mate of 12: spur and
// helical, each fit alone and both.
constexpr MateCase kCases[] = {
    {"Spur/clearance:0.1", 0, 0.1, 0},
    {"Spur/backlash:0.15", 0, 0, 0.15},
    {"Spur/clearance:0.1/backlash:0.15", 0, 0.1, 0.15},
    {"Helical/clearance:0.1", 1, 0.1, 0},
    {"Helical/backlash:0.15", 1, 0, 0.15},
};
constexpr int kTeeth = 24;
constexpr int kMateTeeth = 12;
constexpr double kTipRadius = 20;
constexpr double kWidth = 8;

struct PairMeshes {
  parts::WheelSettings first;
  parts::WheelScale scale;
  parts::MatePlan plan;
  mesh::Mesh firstMesh;
  mesh::Mesh mateMesh;
};

bool MeshOfSettings(const loader::LoadedModule& module, const std::string& name,
                    const std::string& text, mesh::Mesh& out) {
  const std::u16string path = WriteScratchFile(name, text).u16string();
  const char16_t* pathVariable = path.c_str();
  std::vector<unsigned char> buffer(mesh::kMeshBufferBytes, 0);
  module.exec(&pathVariable, buffer.data());
  mesh::Grid grid;
  std::string error;
  if (!mesh::ReadGrid(buffer.data(), grid, error)) return false;
  out = mesh::GridToMesh(grid);
  return true;
}

void BenchMate(benchmark::State& state, const PairMeshes& pair, parts::Fit fit) {
  const std::array<std::function<void()>, 2> parts = {
      [&] {
        benchmark::DoNotOptimize(
            parts::MeshPair(pair.first, pair.scale, pair.plan, pair.firstMesh, pair.mateMesh, fit));
      },
      [&] {
        benchmark::DoNotOptimize(
            parts::MeshPair(pair.first, pair.scale, pair.plan, pair.firstMesh, pair.mateMesh));
      }};
  const std::array<double, 2> ns = TimeInTurn(state, parts, 1);
  state.counters["fit_ns"] = ns[0];
  state.counters["plain_ns"] = ns[1];
  state.counters["per_plain"] = ns[0] / ns[1];
}

}  // namespace

bool RegisterMateBenchmarks() {
  std::string error;
  const loader::LoadedModule module =
      loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
  if (module.handle == nullptr) {
    std::fprintf(stderr, "cannot load Torvik.kvp beside the benchmark: %s\n", error.c_str());
    return false;
  }
  // The benchmarks keep a reference to their pair until the run ends.
  static std::vector<PairMeshes> pairs;
  pairs.reserve(std::size(kCases));
  for (const MateCase& c : kCases) {
    PairMeshes& pair = pairs.emplace_back();
    pair.first = {1, c.type, kTeeth, 20, false, false};  // as SettingsText writes them
    pair.scale = parts::ScaleOf(kTipRadius, kWidth);
    pair.plan = parts::PlanMate(pair.first, pair.scale, kMateTeeth);
    if (!MeshOfSettings(module, "mate-first.ini", SettingsText(1, c.type, kTeeth),
                        pair.firstMesh) ||
        !MeshOfSettings(module, "mate-mate.ini",
                        facts::SetupFileText(pair::MateSettingValues(pair.plan)), pair.mateMesh)) {
      std::fprintf(stderr, "the module's grids for the mate case %s\n", c.name);
      return false;
    }
    benchmark::RegisterBenchmark((std::string("Mate/") + c.name).c_str(), BenchMate, pair,
                                 parts::Fit{c.clearance, c.backlash})
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}

}  // namespace torvik::bench
