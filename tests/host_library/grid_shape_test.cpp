// SPDX-License-Identifier: MIT
// The hosts' library's grid shape and shape names as a host reaches them, held to what
// the module really makes: the rows its header gives and whether the mesh library finds
// the wheel it builds closed, over both grids, with and without Crystal, and Counts
// whose rows per turn wrap around the 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "tests/host_library/library_export.h"
#include "tests/support/module_host.h"
#include "torvik/torvik_host.h"
#include "torvik/torvik_mesh.h"

namespace torvik::test {
namespace {

const auto gridShape = HostFunction<decltype(TorvikGetGridShape)>("TorvikGetGridShape");
const auto typeName = HostFunction<decltype(TorvikTypeName)>("TorvikTypeName");
const auto meshFromBuffer = MeshFunction<decltype(TorvikMeshFromBuffer)>("TorvikMeshFromBuffer");
const auto measureMesh = MeshFunction<decltype(TorvikMeasureMesh)>("TorvikMeasureMesh");
const auto freeMesh = MeshFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh");

// A Depth of the module's default range, with the roots well off the axis, so that
// the rows alone decide whether the spur disc closes.
constexpr double kDepth = 20;

// What the module made of a spur disc with these settings.
struct ModuleWheel {
  int32_t rowCount;
  bool closed;  // triangles, and every edge used twice in opposite directions
};

ModuleWheel BuildSpurDisc(int32_t aspectRate, int32_t count, bool crystal) {
  const Bytes buffer =
      RunWithSettings("[Setup]\nAspectRate=" + std::to_string(aspectRate) +
                      "\nType=0\nCount=" + std::to_string(count) +
                      "\nDepth=20\nCrystal=" + (crystal ? "1" : "0") + "\nBigHole=1\n");
  ModuleWheel wheel{RowCount(buffer), false};
  TorvikMesh* mesh = nullptr;
  EXPECT_EQ(meshFromBuffer(buffer.data(), buffer.size(), &mesh), TORVIK_MESH_OK);
  if (mesh == nullptr) return wheel;
  TorvikMeshMeasures measures{};
  EXPECT_EQ(measureMesh(mesh->vertices, mesh->vertexCount, mesh->triangles, mesh->triangleCount,
                        &measures),
            TORVIK_MESH_OK);
  wheel.closed = mesh->triangleCount > 0 && measures.closed != 0;
  freeMesh(mesh);
  return wheel;
}

TorvikGridShape ShapeOf(int32_t aspectRate, int32_t count, bool crystal) {
  const TorvikWheelSettings settings{aspectRate, 0, count, crystal ? 1 : 0, kDepth, 1, 0};
  TorvikGridShape shape;
  std::memset(&shape, 0x55, sizeof shape);  // every field must be written
  EXPECT_EQ(gridShape(&settings, &shape), TORVIK_HOST_OK);
  return shape;
}

// The four grids: the rows the module makes and computes, and the most teeth that
// close in them.
struct GridCase {
  int32_t aspectRate;
  bool crystal;
  int32_t rowCount;
  int32_t computedRows;
  int32_t closingTeeth;
};
constexpr GridCase kGrids[] = {
    {1, false, 129, 129, 32},
    {1, true, 129, 65, 16},
    {0, false, 65, 65, 16},
    {-7, true, 65, 33, 8},  // any AspectRate but 1 is the wide grid
};

TEST(GridShape, TheRowsAndTheClosingAreTheModulesOwn) {
  // 2^30 makes 4 x Count wrap to 0 rows per turn, 2^30 + 8 to 32, and -(2^30) + 8
  // to 32 as well.
  const int32_t counts[] = {0, 8, 32, 33, 1073741824, 1073741832, -1073741816};
  for (const GridCase& grid : kGrids) {
    for (int32_t count : counts) {
      SCOPED_TRACE(testing::Message() << "AspectRate " << grid.aspectRate << " Crystal "
                                      << grid.crystal << " Count " << count);
      const TorvikGridShape shape = ShapeOf(grid.aspectRate, count, grid.crystal);
      EXPECT_EQ(shape.rowCount, grid.rowCount);
      EXPECT_EQ(shape.computedRows, grid.computedRows);
      EXPECT_EQ(shape.closingTeeth, grid.closingTeeth);
      EXPECT_EQ(shape.rowsPerTurn,
                static_cast<int32_t>(static_cast<uint32_t>(count) * uint32_t{4}));
      EXPECT_EQ(shape.reserved, 0);
      const ModuleWheel wheel = BuildSpurDisc(grid.aspectRate, count, grid.crystal);
      EXPECT_EQ(shape.rowCount, wheel.rowCount);
      EXPECT_EQ(shape.closes, wheel.closed ? 1 : 0);
    }
  }
}

// The most closing teeth is where the module's wheel stops closing: that many close,
// one more does not.
TEST(GridShape, TheClosingTeethAreTheLastCountTheModuleCloses) {
  for (const GridCase& grid : kGrids) {
    SCOPED_TRACE(testing::Message()
                 << "AspectRate " << grid.aspectRate << " Crystal " << grid.crystal);
    const int32_t most = ShapeOf(grid.aspectRate, 1, grid.crystal).closingTeeth;
    EXPECT_TRUE(BuildSpurDisc(grid.aspectRate, most, grid.crystal).closed);
    EXPECT_EQ(ShapeOf(grid.aspectRate, most, grid.crystal).closes, 1);
    EXPECT_FALSE(BuildSpurDisc(grid.aspectRate, most + 1, grid.crystal).closed);
    EXPECT_EQ(ShapeOf(grid.aspectRate, most + 1, grid.crystal).closes, 0);
  }
}

TEST(GridShape, OnlyTheGridsSettingsAreRead) {
  // The Type, a Depth that is not finite and the flags beyond Crystal change nothing.
  const TorvikWheelSettings plain{1, 0, 12, 0, kDepth, 0, 0};
  const TorvikWheelSettings odd{1, 99, 12, 0, -std::numeric_limits<double>::infinity(), 7, -3};
  TorvikGridShape a{}, b{};
  ASSERT_EQ(gridShape(&plain, &a), TORVIK_HOST_OK);
  ASSERT_EQ(gridShape(&odd, &b), TORVIK_HOST_OK);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  // Crystal is a flag: any value but 0 is on.
  const TorvikWheelSettings crystal{1, 0, 12, 5, kDepth, 0, 0};
  ASSERT_EQ(gridShape(&crystal, &b), TORVIK_HOST_OK);
  EXPECT_EQ(b.computedRows, 65);
}

TEST(GridShape, NullPointersAreRefused) {
  const TorvikWheelSettings settings{1, 0, 12, 0, kDepth, 1, 0};
  TorvikGridShape shape{};
  EXPECT_EQ(gridShape(nullptr, &shape), TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(gridShape(&settings, nullptr), TORVIK_HOST_BAD_ARGUMENT);
}

TEST(TypeName, EachProfileHasItsNameAndNoOtherTypeHasOne) {
  const char* const names[] = {"Spur disc",    "Helical disc", "Herringbone disc",
                               "Spur ring",    "Helical ring", "Herringbone ring",
                               "Toothed band", "Toothed wire"};
  for (int32_t type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    const char* name = typeName(type);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, names[type]);
    EXPECT_EQ(typeName(type), name) << "the library's one constant text";
  }
  for (int32_t type : {-1, 8, INT32_MIN, INT32_MAX}) EXPECT_EQ(typeName(type), nullptr) << type;
}

}  // namespace
}  // namespace torvik::test
