// SPDX-License-Identifier: MIT
// Bores through the mesh library's C interface: a square prism's grid bored, its
// volume less the bore's prism, its outline with the bore's loop, and each refusal
// with its reason in the caller's text, cut to the capacity given and never beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/host_library/library_export.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_plugin.h"

namespace torvik::test {
namespace {

const auto boredMesh = MeshFunction<decltype(TorvikGridToBoredMesh)>("TorvikGridToBoredMesh");
const auto boredOutline =
    MeshFunction<decltype(TorvikGridOutlineFileBytesBored)>("TorvikGridOutlineFileBytesBored");
const auto measureMesh = MeshFunction<decltype(TorvikMeasureMesh)>("TorvikMeasureMesh");
const auto freeMesh = MeshFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh");
const auto freeFile = MeshFunction<decltype(TorvikFreeMeshFile)>("TorvikFreeMeshFile");

// A square prism of side 2 and height 2 as a disc's grid: five rows around the Z axis
// (the last repeats the first), four columns from the bottom centre up the side to
// the top centre.
std::vector<double> PrismGrid() {
  const double corners[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  std::vector<double> points;
  for (const auto& corner : corners) {
    const double column[4][3] = {
        {0, 0, -1}, {corner[0], corner[1], -1}, {corner[0], corner[1], 1}, {0, 0, 1}};
    for (const auto& point : column) points.insert(points.end(), point, point + 3);
  }
  return points;
}

// Ten millimetres a unit: the square's sides 10 mm from the axis.
constexpr double kRadial = 10;
constexpr double kTipRadius = kRadial * TORVIK_OUTER_RADIUS;

TEST(BoredMeshLibrary, AHexagonGoesThroughThePrismAndIntoItsOutline) {
  const std::vector<double> points = PrismGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(boredMesh(0, 5, 4, points.data(), "hex:10", kRadial, nullptr, 0, &mesh),
            TORVIK_MESH_OK);
  TorvikMeshMeasures measures{};
  ASSERT_EQ(measureMesh(mesh->vertices, mesh->vertexCount, mesh->triangles, mesh->triangleCount,
                        &measures),
            TORVIK_MESH_OK);
  freeMesh(mesh);
  EXPECT_EQ(measures.closed, 1);
  EXPECT_EQ(measures.eulerCharacteristic, 0);
  // A hexagon a unit across flats: its area sqrt(3) / 2, through 2 units.
  EXPECT_NEAR(measures.volume, 8 - std::sqrt(3.0), 1e-12);

  TorvikMeshFile* file = nullptr;
  ASSERT_EQ(boredOutline(1, 5, 4, points.data(), "hex:10", TORVIK_MESH_FORMAT_DXF, kTipRadius, 0,
                         nullptr, nullptr, 0, &file),
            TORVIK_MESH_OK);
  const std::string dxf(reinterpret_cast<const char*>(file->bytes), file->size);
  freeFile(file);
  std::size_t polylines = 0;
  for (std::size_t at = dxf.find("POLYLINE"); at != std::string::npos;
       at = dxf.find("POLYLINE", at + 1)) {
    ++polylines;
  }
  EXPECT_EQ(polylines, 2u);  // the square and the hexagon
}

TEST(BoredMeshLibrary, EachRefusalWritesItsReasonWithinTheCapacity) {
  const std::vector<double> points = PrismGrid();
  struct Row {
    int32_t type;
    const char* bore;
    const char* reason;  // its start
  };
  const Row rows[] = {
      {0, "5:flat=6", "a flat does not fit its circle"},
      {0, "-5", "a bore's sizes are not negative"},
      {0, "5 mm", "expected a diameter"},
      {0, "19", "the bore reaches 9.5"},
      {3, "5", "the spur ring has the module's own bore"},
      {6, "5", "the toothed band takes no bore"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bore);
    char reason[200];
    std::memset(reason, 'x', sizeof reason);
    TorvikMesh* mesh = reinterpret_cast<TorvikMesh*>(&reason);  // not left as it is
    EXPECT_EQ(
        boredMesh(row.type, 5, 4, points.data(), row.bore, kRadial, reason, sizeof reason, &mesh),
        TORVIK_MESH_NO_BORE);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(std::string(reason).rfind(row.reason, 0), 0u) << reason;
    TorvikMeshFile* file = nullptr;
    EXPECT_EQ(boredOutline(row.type, 5, 4, points.data(), row.bore, TORVIK_MESH_FORMAT_SVG,
                           kTipRadius, 0, nullptr, reason, sizeof reason, &file),
              TORVIK_MESH_NO_BORE);
    EXPECT_EQ(file, nullptr);
  }
  // Cut to the capacity, terminated within it; nothing past it is touched.
  char small[8];
  std::memset(small, 'x', sizeof small);
  TorvikMesh* mesh = nullptr;
  EXPECT_EQ(boredMesh(0, 5, 4, points.data(), "-5", kRadial, small, 5, &mesh), TORVIK_MESH_NO_BORE);
  EXPECT_EQ(std::string(small), "a bo");
  EXPECT_EQ(small[5], 'x');
  // A null text, or a null reason with room claimed for it, is no bore to read.
  EXPECT_EQ(boredMesh(0, 5, 4, points.data(), nullptr, kRadial, nullptr, 0, &mesh),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(boredMesh(0, 5, 4, points.data(), "5", kRadial, nullptr, 4, &mesh),
            TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(boredMesh(0, 5, 4, points.data(), "5", 0, nullptr, 0, &mesh), TORVIK_MESH_OUT_OF_RANGE);
}

}  // namespace
}  // namespace torvik::test
