// SPDX-License-Identifier: MIT
// dump_mates
//
// For a fixed list of wheels, the mate the parts library plans and where it stands
// beside the first, from the meshes the mesh library makes of the module's buffers: one
// line per pair, each double as the 16 hex digits of its bits. The module, the mesh
// library and the parts library are the ones beside the program, loaded as a host
// loads them (dlopen, LoadLibraryW), so that the Linux and the Windows builds of the
// three print the same lines when they plan and place alike
// (checks/windows_mates_cross_platform.sh compares them).
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "loader/library_seam.h"
#include "loader/module_loader.h"
#include "tests/support/module_host.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_parts.h"

namespace {

using torvik::test::Bytes;

struct Pair {
  TorvikWheelSettings first;
  double tipRadius;
  double width;
  int64_t mateCount;
};

// Every kind of wheel the mate takes, straight and helical, whole and with the big
// hole, at the module's proportions and with a face width of its own; and a refusal.
constexpr Pair kPairs[] = {
    {{1, 4, 24, 0, 20, 1, 0}, 50, 40, 16}, {{1, 0, 20, 0, 20, 0, 0}, 30, 0, 12},
    {{1, 1, 18, 0, 25, 0, 0}, 40, 10, 27},  {{1, 2, 30, 0, 15, 1, 0}, 60, 0, 20},
    {{1, 3, 12, 0, 30, 0, 0}, 25, 8, 24},   {{1, 5, 16, 0, 20, 0, 0}, 45, 20, 16},
    {{1, 6, 16, 0, 20, 0, 0}, 50, 0, 8},
};

void* Open(const char* file) {
  std::string reason;
  void* library = torvik::loader::platform::OpenLibrary(
      torvik::loader::ExecutableDirectory() / file, reason);
  if (library == nullptr) {
    std::cerr << "dump_mates: cannot load " << file << ": " << reason << "\n";
    std::exit(1);
  }
  return library;
}

template <typename Function>
Function* Export(void* library, const char* name) {
  const auto found = torvik::loader::platform::FindExport(library, name);
  if (found == nullptr) {
    std::cerr << "dump_mates: no " << name << "\n";
    std::exit(1);
  }
  return reinterpret_cast<Function*>(found);
}

std::string SettingsText(const TorvikWheelSettings& s, const std::string& depth) {
  return "[Setup]\nAspectRate=" + std::to_string(s.aspectRate) +
         "\nType=" + std::to_string(s.type) + "\nCount=" + std::to_string(s.count) +
         "\nDepth=" + depth + "\nCrystal=" + std::to_string(s.crystal) +
         "\nBigHole=" + std::to_string(s.bigHole) + "\n";
}

std::string Bits(double value) {
  std::ostringstream text;
  text << std::hex << std::setw(16) << std::setfill('0') << std::bit_cast<uint64_t>(value);
  return text.str();
}

}  // namespace

int main() {
  void* mesh = Open(TORVIK_MESH_LIBRARY_FILE);
  void* parts = Open(TORVIK_PARTS_LIBRARY_FILE);
  const auto meshFromBuffer = Export<decltype(TorvikMeshFromBuffer)>(mesh, "TorvikMeshFromBuffer");
  const auto freeMesh = Export<decltype(TorvikFreeMesh)>(mesh, "TorvikFreeMesh");
  const auto scaleOf = Export<decltype(TorvikScaleOf)>(parts, "TorvikScaleOf");
  const auto planMate = Export<decltype(TorvikPlanMate)>(parts, "TorvikPlanMate");
  const auto meshPair = Export<decltype(TorvikMeshPair)>(parts, "TorvikMeshPair");

  for (const Pair& pair : kPairs) {
    const TorvikWheelSettings& first = pair.first;
    std::cout << "type " << first.type << " count " << first.count << " mate " << pair.mateCount
              << ":";
    TorvikWheelScale scale{};
    if (scaleOf(pair.tipRadius, pair.width, &scale) != TORVIK_PARTS_OK) {
      std::cerr << "dump_mates: no scale\n";
      return 1;
    }
    TorvikMatePlan plan{};
    char reason[200] = "";
    const int planned = planMate(&first, &scale, pair.mateCount, &plan, reason, sizeof reason);
    if (planned != TORVIK_PARTS_OK) {
      std::cout << " plan " << planned << " " << reason << "\n";
      continue;
    }
    std::cout << " mirrored " << plan.mirrored << " depth " << plan.depthText;
    for (const double value : {plan.scale.radial, plan.scale.axial, plan.ratio, plan.depth,
                               plan.firstTip, plan.mateTip, plan.firstPitchRadius,
                               plan.matePitchRadius}) {
      std::cout << " " << Bits(value);
    }
    TorvikMesh* meshes[2] = {nullptr, nullptr};
    const std::string texts[2] = {SettingsText(first, std::to_string(first.depth)),
                                  SettingsText(plan.settings, plan.depthText)};
    for (int k = 0; k < 2; ++k) {
      const Bytes buffer = torvik::test::RunWithSettings(texts[k]);
      if (meshFromBuffer(buffer.data(), buffer.size(), &meshes[k]) != TORVIK_MESH_OK) {
        std::cerr << "dump_mates: no mesh of\n" << texts[k];
        return 1;
      }
    }
    TorvikMeshing meshing{};
    const int placed =
        meshPair(&first, &scale, &plan, meshes[0]->vertices, meshes[0]->vertexCount,
                 meshes[0]->triangles, meshes[0]->triangleCount, meshes[1]->vertices,
                 meshes[1]->vertexCount, meshes[1]->triangles, meshes[1]->triangleCount, &meshing);
    std::cout << " | place " << placed << " poses " << meshing.poses << " heights "
              << meshing.heights << " proven " << meshing.proven;
    for (const double value : {meshing.centreDistance, meshing.phase, meshing.ratio,
                               meshing.engagement, meshing.clearance, meshing.missedMotion}) {
      std::cout << " " << Bits(value);
    }
    std::cout << "\n";
    for (TorvikMesh* made : meshes) freeMesh(made);
  }
  return 0;
}
