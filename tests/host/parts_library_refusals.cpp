// SPDX-License-Identifier: MIT
// What the parts library refuses, through its C interface as a host loads it: plans and
// meshes that do not agree with the wheel's settings (a pair "proven" for teeth it was
// not given), counts beyond memory, sizes no double holds, open and never-engaging
// mates. Each case returns its result, with nothing written, and none aborts or hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/host/parts_functions.h"
#include "tests/support/module_host.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_parts.h"

namespace torvik::test {
namespace {

constexpr double kMarker = -12345.5;
constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max() / 3 + 1;

struct Arrays {
  std::vector<double> vertices;
  std::vector<uint32_t> triangles;
};

// The module's wheel of `s` (its Depth as `depth` in the file), meshed by the mesh
// library from the buffer the module fills.
Arrays ModuleMesh(const TorvikWheelSettings& s, const std::string& depth) {
  const std::string text =
      "[Setup]\nAspectRate=" + std::to_string(s.aspectRate) + "\nType=" + std::to_string(s.type) +
      "\nCount=" + std::to_string(s.count) + "\nDepth=" + depth +
      "\nCrystal=" + std::to_string(s.crystal) + "\nBigHole=" + std::to_string(s.bigHole) + "\n";
  const Bytes buffer = RunWithSettings(text);
  TorvikMesh* mesh = nullptr;
  Arrays arrays;
  if (meshFromBuffer(buffer.data(), buffer.size(), &mesh) != TORVIK_MESH_OK) return arrays;
  arrays.vertices.assign(mesh->vertices, mesh->vertices + 3 * mesh->vertexCount);
  arrays.triangles.assign(mesh->triangles, mesh->triangles + 3 * mesh->triangleCount);
  freeMesh(mesh);
  return arrays;
}

// A call of TorvikMeshPair as a host makes it, with every argument at hand to spoil.
struct PairCall {
  TorvikWheelSettings first;
  TorvikWheelScale scale;
  TorvikMatePlan plan;
  Arrays firstMesh;
  Arrays mateMesh;
  std::size_t firstTriangleCount;
  std::size_t mateTriangleCount;
};

PairCall CallFor(const TorvikWheelSettings& first, int64_t mateCount) {
  PairCall call{first, {}, {}, {}, {}, 0, 0};
  EXPECT_EQ(scaleOf(50, 0, &call.scale), TORVIK_PARTS_OK);
  EXPECT_EQ(planMate(&first, &call.scale, mateCount, &call.plan, nullptr, 0), TORVIK_PARTS_OK);
  char depth[32];
  std::snprintf(depth, sizeof depth, "%.17g", first.depth);
  call.firstMesh = ModuleMesh(first, depth);
  call.mateMesh = ModuleMesh(call.plan.settings, call.plan.depthText);
  call.firstTriangleCount = call.firstMesh.triangles.size() / 3;
  call.mateTriangleCount = call.mateMesh.triangles.size() / 3;
  return call;
}

int MeshPairOf(const PairCall& c, TorvikMeshing& meshing) {
  return meshPair(&c.first, &c.scale, &c.plan, c.firstMesh.vertices.data(),
                  c.firstMesh.vertices.size() / 3, c.firstMesh.triangles.data(),
                  c.firstTriangleCount, c.mateMesh.vertices.data(), c.mateMesh.vertices.size() / 3,
                  c.mateMesh.triangles.data(), c.mateTriangleCount, &meshing);
}

const TorvikWheelSettings kSpur{1, 0, 24, 0, 20, 1, 0};
const TorvikWheelSettings kHelical{1, 4, 24, 0, 20, 1, 0};

// Each case spoils one thing of a pair that is proven as it is.
TEST(PartsLibraryRefusals, RecordsAndMeshesThatDisagreeAreBadArguments) {
  const PairCall spur = CallFor(kSpur, 16);
  const PairCall helical = CallFor(kHelical, 16);
  struct SpoiltCase {
    const char* name;
    std::function<void(PairCall&)> spoil;
  };
  const SpoiltCase cases[] = {
      {"a helical mesh with a spur Type",
       [&](PairCall& c) {
         c.firstMesh = helical.firstMesh;
         c.mateMesh = helical.mateMesh;
       }},
      {"the mate's count doubled", [](PairCall& c) { c.plan.settings.count *= 2; }},
      {"a plan depth of 1e-300", [](PairCall& c) { c.plan.depth = 1e-300; }},
      {"a mate scale of 1e300", [](PairCall& c) { c.plan.scale.radial = 1e300; }},
      {"a mate vertex at 1e300", [](PairCall& c) { c.mateMesh.vertices[0] = 1e300; }},
      {"a vertex an ulp off",
       [](PairCall& c) { c.firstMesh.vertices[4] = std::nextafter(c.firstMesh.vertices[4], 9.0); }},
      {"the meshes swapped", [](PairCall& c) { std::swap(c.firstMesh, c.mateMesh); }},
      {"the first's count at 2147483632", [](PairCall& c) { c.first.count = 2147483632; }},
      {"the first's Depth changed", [](PairCall& c) { c.first.depth = 1e-300; }},
      {"the plan's reserved field set", [](PairCall& c) { c.plan.reserved = 1; }},
      {"the first's BigHole 2", [](PairCall& c) { c.first.bigHole = 2; }},
      {"a triangle left out", [](PairCall& c) { --c.mateTriangleCount; }},
      {"SIZE_MAX / 3 + 1 triangles", [](PairCall& c) { c.firstTriangleCount = kHuge; }},
      {"SIZE_MAX / 3 + 1 triangles of the mate", [](PairCall& c) { c.mateTriangleCount = kHuge; }},
  };
  TorvikMeshing meshing{};
  ASSERT_EQ(MeshPairOf(spur, meshing), TORVIK_PARTS_OK);
  for (const SpoiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    PairCall spoilt = spur;
    c.spoil(spoilt);
    TorvikMeshing untouched{};
    untouched.centreDistance = kMarker;
    EXPECT_EQ(MeshPairOf(spoilt, untouched), TORVIK_PARTS_BAD_ARGUMENT);
    EXPECT_EQ(untouched.centreDistance, kMarker);
  }
}

// Depth 0.05 of a helical pair: the checks miss more than the teeth are deep, and the
// mate proven clear stands out of reach of the first's teeth.
TEST(PartsLibraryRefusals, AMateThatNeverEngagesIsRefusedWithTheLibrarysWords) {
  const PairCall shallow = CallFor({1, 1, 24, 0, 0.05, 1, 0}, 16);
  TorvikMeshing meshing{};
  EXPECT_EQ(MeshPairOf(shallow, meshing), TORVIK_PARTS_NOT_ENGAGED);
  const auto resultText = PartsFunction<decltype(TorvikPartsResultText)>("TorvikPartsResultText");
  EXPECT_STREQ(resultText(TORVIK_PARTS_NOT_ENGAGED),
               "the mate never engages: the teeth are shallower than what the checks can miss, "
               "so where the mate is proven clear its teeth do not reach into the wheel's (a "
               "larger Depth)");
}

TEST(PartsLibraryRefusals, APlanOfNoUsableSizesOrAnOpenMateIsRefusedWithItsReason) {
  struct PlanCase {
    const char* name;
    TorvikWheelSettings first;
    TorvikWheelScale scale;
    int64_t mateCount;
    const char* reason;
  };
  const double unit = 50 / 0.9921875;
  const PlanCase cases[] = {
      {"a radial scale of 1e308",
       kSpur,
       {1e308, unit},
       16,
       "the mate of 16 teeth has no sizes a double can hold at this scale"},
      {"a radial scale of 4.9e-324",
       kSpur,
       {4.9e-324, unit},
       16,
       "the mate of 16 teeth has no sizes a double can hold at this scale: a tooth depth of 0 mm"},
      {"a Depth of 4.9e-324",
       {1, 0, 24, 0, 4.9e-324, 1, 0},
       {unit, unit},
       16,
       "has no sizes a double can hold at this scale: a tooth depth of 0 mm"},
      {"a ring of 2 teeth with its faceted bore",
       {1, 3, 16, 0, 20, 0, 0},
       {unit, unit},
       2,
       "the mate of 2 teeth is open: with 2 teeth the surface folds onto itself: BigHole=1, or "
       "at least 3 teeth"},
      {"a helical ring of 2 teeth as the first",
       {1, 4, 2, 0, 20, 0, 0},
       {unit, unit},
       2,
       "the wheel of Count 2 is open, and a mate needs a closed wheel"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    TorvikMatePlan plan{};
    plan.ratio = kMarker;
    char reason[300] = "";
    EXPECT_EQ(planMate(&c.first, &c.scale, c.mateCount, &plan, reason, sizeof reason),
              TORVIK_PARTS_REFUSED);
    EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(plan.ratio, kMarker);
  }
  // With BigHole, the ring of 2 teeth closes and has its mate.
  const TorvikWheelSettings bigBore{1, 3, 16, 0, 20, 1, 0};
  const TorvikWheelScale scale{unit, unit};
  TorvikMatePlan plan{};
  EXPECT_EQ(planMate(&bigBore, &scale, 2, &plan, nullptr, 0), TORVIK_PARTS_OK);
  TorvikWheelSettings flagged = kSpur;
  flagged.crystal = 2;
  EXPECT_EQ(planMate(&flagged, &scale, 16, &plan, nullptr, 0), TORVIK_PARTS_BAD_ARGUMENT);
}

// A placement whose coordinates a double cannot hold, and counts beyond any memory, are
// refused before anything is written.
TEST(PartsLibraryRefusals, APlacementBeyondADoubleOrMemoryIsRefused) {
  const double vertices[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double far[] = {1e10, 0, 0, 0, 1, 0, 0, 0, 1};
  const uint32_t triangle[] = {0, 1, 2};
  struct PlaceCase {
    const char* name;
    const double* vertices;
    TorvikWheelScale scale;
    double offsetX;
    std::size_t vertexCount;
    std::size_t triangleCount;
    std::size_t capacity;
  };
  const std::size_t most = std::numeric_limits<std::size_t>::max();
  const PlaceCase cases[] = {
      {"a vertex at 1e10 at a scale of 1e300", far, {1e300, 1}, 0, 3, 1, 9},
      {"an offset to the end of a double", vertices, {1e308, 1}, 1.7e308, 3, 1, 9},
      {"SIZE_MAX / 3 + 1 vertices", vertices, {1, 1}, 0, kHuge, 1, most},
      {"SIZE_MAX / 3 + 1 triangles", vertices, {1, 1}, 0, 3, kHuge, most},
      {"SIZE_MAX / 3 triangles", vertices, {1, 1}, 0, 3, most / 3, most},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    double placed[9];
    std::fill(std::begin(placed), std::end(placed), kMarker);
    uint32_t corners[3] = {7, 7, 7};
    EXPECT_EQ(placeMesh(c.vertices, c.vertexCount, triangle, c.triangleCount, &c.scale, 0, 0.5,
                        c.offsetX, placed, c.capacity, corners, c.capacity),
              TORVIK_PARTS_BAD_ARGUMENT);
    for (const double p : placed) EXPECT_EQ(p, kMarker);
  }
}

}  // namespace
}  // namespace torvik::test
