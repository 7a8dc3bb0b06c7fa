// The hosts' library's grid to mesh and measures as a host reaches them through the C
// interface: the mesh it hands out and gives back, and arguments it must refuse
// without touching memory it was not given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/host_library/host_library.h"

namespace torvik::test {
namespace {

const auto gridToMesh = HostFunction<decltype(TorvikGridToMesh)>("TorvikGridToMesh");
const auto freeMesh = HostFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh");
const auto measureMesh = HostFunction<decltype(TorvikMeasureMesh)>("TorvikMeasureMesh");

// A closed box as a grid: five rows around the Z axis (the last repeats the first),
// four columns from the bottom centre up the side to the top centre.
std::vector<double> BoxGrid() {
  const double corners[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  std::vector<double> points;
  for (const auto& corner : corners) {
    const double column[4][3] = {
        {0, 0, -1}, {corner[0], corner[1], -1}, {corner[0], corner[1], 1}, {0, 0, 1}};
    for (const auto& point : column) points.insert(points.end(), point, point + 3);
  }
  return points;
}

TEST(HostMesh, ABoxGridGivesAClosedMeshItsMeasuresAndGivesItBack) {
  const std::vector<double> points = BoxGrid();
  TorvikMesh* mesh = nullptr;
  ASSERT_EQ(gridToMesh(5, 4, points.data(), &mesh), TORVIK_MESH_OK);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 10u);    // the two centres and the eight corners
  EXPECT_EQ(mesh->triangleCount, 16u);  // two per side and two per corner of each cap
  TorvikMeshMeasures measures{};
  ASSERT_EQ(measureMesh(mesh->vertices, mesh->vertexCount, mesh->triangles, mesh->triangleCount,
                        &measures),
            TORVIK_MESH_OK);
  EXPECT_EQ(measures.closed, 1);
  EXPECT_EQ(measures.eulerCharacteristic, 2);
  EXPECT_DOUBLE_EQ(measures.volume, 8.0);
  EXPECT_DOUBLE_EQ(measures.area, 24.0);
  EXPECT_EQ(measures.low[2], -1.0);
  EXPECT_EQ(measures.high[0], 1.0);
  freeMesh(mesh);
  freeMesh(nullptr);

  ASSERT_EQ(gridToMesh(0, 0, nullptr, &mesh), TORVIK_MESH_OK);  // no grid: an empty mesh
  EXPECT_EQ(mesh->vertexCount, 0u);
  EXPECT_EQ(mesh->triangleCount, 0u);
  freeMesh(mesh);
}

TEST(HostMesh, BadArgumentsGetTheirCodeAndNoMesh) {
  std::vector<double> points = BoxGrid();
  std::vector<double> notFinite = points;
  notFinite[7] = std::numeric_limits<double>::quiet_NaN();
  struct GridCase {
    const char* what;
    int32_t rows;
    int32_t columns;
    const double* points;
  };
  const GridCase grids[] = {
      {"null points", 5, 4, nullptr},
      {"negative rows", -1, 4, points.data()},
      {"more rows than a buffer holds", TORVIK_MESH_MAX_ROWS + 1, 1, points.data()},
      {"more columns than a row holds", 1, TORVIK_MESH_MAX_COLUMNS + 1, points.data()},
      {"a point that is not finite", 5, 4, notFinite.data()},
  };
  for (const GridCase& c : grids) {
    SCOPED_TRACE(c.what);
    TorvikMesh* mesh = reinterpret_cast<TorvikMesh*>(&points);  // must be set to null
    EXPECT_EQ(gridToMesh(c.rows, c.columns, c.points, &mesh), TORVIK_MESH_BAD_ARGUMENT);
    EXPECT_EQ(mesh, nullptr);
  }
  EXPECT_EQ(gridToMesh(5, 4, points.data(), nullptr), TORVIK_MESH_BAD_ARGUMENT);

  const double vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const double nanVertex[] = {0, 0, 0, 1, 0, 0, 0, std::nan(""), 0};
  const uint32_t triangle[] = {0, 1, 2};
  const uint32_t outside[] = {0, 1, 3};
  TorvikMeshMeasures measures{};
  EXPECT_EQ(measureMesh(vertices, 3, outside, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(nanVertex, 3, triangle, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(nullptr, 3, triangle, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(vertices, 3, nullptr, 1, &measures), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(vertices, 3, triangle, 1, nullptr), TORVIK_MESH_BAD_ARGUMENT);
  EXPECT_EQ(measureMesh(vertices, 3, triangle, 1, &measures), TORVIK_MESH_OK);
  EXPECT_EQ(measures.closed, 0);
  EXPECT_EQ(measures.boundaryEdges, 3);
}

}  // namespace
}  // namespace torvik::test
