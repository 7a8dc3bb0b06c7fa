// SPDX-License-Identifier: MIT
// A command-line run with a shaft bore beside the same run without: the module called
// on a settings file with a fresh buffer, its grid read back and made a mesh, bored or
// not, and the STL's bytes made, as `torvik --bore SHAPE -o wheel.stl` does after it
// has read its arguments.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/scratch_files.h"
#include "loader/module_loader.h"
#include "mesh/bore.h"
#include "mesh/export_mesh.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "mesh/output_format.h"

namespace torvik::bench {
namespace {

struct BoreCase {
  const char* shape;
  int aspectRate;
  int type;
  int count;
};

// The twisted discs of each grid at the most teeth they close.
constexpr BoreCase kShapes[] = {
    {"HelicalDisc129x9", 1, 1, 32},
    {"HerringboneDisc65x17", 0, 2, 16},
};

// A round hole (the most corners) and a keyway (corners off the rows' rays).
constexpr const char* kBores[] = {"5", "8:key=2x1"};

void BenchRun(benchmark::State& state, PluginExecKV7Function exec, std::u16string path,
              std::optional<mesh::BoreShape> bore) {
  const char16_t* pathVariable = path.c_str();
  const double radial = mesh::kDefaultTipRadiusMillimetres / mesh::kModuleTipRadius;
  std::string error;
  for (auto _ : state) {
    std::vector<unsigned char> buffer(mesh::kMeshBufferBytes, 0);
    exec(&pathVariable, buffer.data());
    mesh::Grid grid;
    if (!mesh::ReadGrid(buffer.data(), grid, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    mesh::Mesh surface = mesh::GridToMesh(grid);
    if (bore) {
      std::optional<mesh::Mesh> bored = mesh::BoredMesh(surface, *bore, radial, error);
      if (!bored) {
        state.SkipWithError(error.c_str());
        break;
      }
      surface = std::move(*bored);
    }
    const std::string file = mesh::MeshFileBytes(
        mesh::MeshFormat::kStl, mesh::MakeExportMesh(surface, mesh::kDefaultTipRadiusMillimetres),
        "Torvik,6");
    benchmark::DoNotOptimize(file.data());
  }
}

}  // namespace

bool RegisterBoreBenchmarks() {
  std::string error;
  loader::LoadedModule module =
      loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
  if (module.handle == nullptr) {
    std::fprintf(stderr, "cannot load Torvik.kvp beside the benchmark: %s\n", error.c_str());
    return false;
  }
  // The module stays loaded for the rest of the process, as a host keeps it.
  for (const BoreCase& shape : kShapes) {
    const std::u16string path =
        WriteScratchFile(std::string("bore-") + shape.shape + ".ini",
                         SettingsText(shape.aspectRate, shape.type, shape.count))
            .u16string();
    const std::string shapeArgument = std::string("/shape:") + shape.shape;
    benchmark::RegisterBenchmark(("BoredRunFloor" + shapeArgument).c_str(), BenchRun, module.exec,
                                 path, std::nullopt)
        ->Unit(benchmark::kMicrosecond);
    for (const char* text : kBores) {
      const std::optional<mesh::BoreShape> bore = mesh::ParseBore(text, error);
      benchmark::RegisterBenchmark(("BoredRun" + shapeArgument + "/bore:" + text).c_str(), BenchRun,
                                   module.exec, path, bore)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}

}  // namespace torvik::bench
