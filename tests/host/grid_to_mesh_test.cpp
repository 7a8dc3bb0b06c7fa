// SPDX-License-Identifier: MIT
// Grid to mesh on small hand-made grids: welding, the degenerate quads a grid of
// copied rows and columns produces, and orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh.h"

namespace torvik::mesh {
namespace {

Grid MakeGrid(int32_t rows, int32_t columns, std::vector<GridPoint> points) {
  Grid grid;
  grid.rowCount = rows;
  grid.columnCount = columns;
  grid.points = std::move(points);
  return grid;
}

// A closed box as a grid: rows run around the Z axis (4 corners and the closing
// copy), columns go bottom centre, bottom corner, top corner, top centre. The
// centre points repeat in every row, once as 0.0 and once as -0.0.
Grid BoxGrid() {
  const double corner[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  std::vector<GridPoint> points;
  for (int row = 0; row < 5; ++row) {
    const double zero = row % 2 == 0 ? 0.0 : -0.0;
    points.push_back({zero, zero, -1});
    points.push_back({corner[row][0], corner[row][1], -1});
    points.push_back({corner[row][0], corner[row][1], 1});
    points.push_back({zero, -zero, 1});
  }
  return MakeGrid(5, 4, points);
}

TEST(GridToMesh, BoxIsClosedWithTheVolumeOfTheBox) {
  const Mesh mesh = GridToMesh(BoxGrid());
  const MeshMeasures m = Measure(mesh);
  EXPECT_EQ(mesh.vertices.size(), 10u);  // 8 corners + 2 centres: -0.0 welded with 0.0
  EXPECT_EQ(mesh.triangles.size(), 16u);
  EXPECT_TRUE(m.closed);
  EXPECT_EQ(m.eulerCharacteristic, 2);
  EXPECT_DOUBLE_EQ(m.volume, 8.0);  // outwards: positive
  EXPECT_DOUBLE_EQ(m.area, 24.0);
  EXPECT_EQ(m.bounds.low.x, -1.0);
  EXPECT_EQ(m.bounds.high.z, 1.0);
}

TEST(GridToMesh, ReversedGridIsTurnedOutwards) {
  Grid grid = BoxGrid();
  // Walk the rows the other way round: every quad turns the other way.
  std::vector<GridPoint> reversed;
  for (int row = grid.rowCount - 1; row >= 0; --row) {
    for (int column = 0; column < grid.columnCount; ++column)
      reversed.push_back(At(grid, row, column));
  }
  grid.points = reversed;
  const MeshMeasures m = Measure(GridToMesh(grid));
  EXPECT_TRUE(m.closed);
  EXPECT_DOUBLE_EQ(m.volume, 8.0);
}

TEST(GridToMesh, CopiedRowsAndColumnsAddNothing) {
  // The box with every row and every column doubled, as a faceted grid has them.
  const Grid box = BoxGrid();
  std::vector<GridPoint> points;
  for (int row = 0; row < box.rowCount; ++row) {
    for (int copy = 0; copy < 2; ++copy) {
      for (int column = 0; column < box.columnCount; ++column) {
        points.push_back(At(box, row, column));
        points.push_back(At(box, row, column));
      }
    }
  }
  const Mesh mesh = GridToMesh(MakeGrid(10, 8, points));
  const MeshMeasures m = Measure(mesh);
  EXPECT_EQ(mesh.vertices.size(), 10u);
  EXPECT_EQ(mesh.triangles.size(), 16u);
  EXPECT_TRUE(m.closed);
  EXPECT_DOUBLE_EQ(m.volume, 8.0);
}

// One quad of a 2 x 2 grid: corners (0,0), (1,0), (1,1), (0,1) in grid order.
struct QuadCase {
  const char* name;
  GridPoint p00, p10, p11, p01;
  std::size_t triangles;
  double area;
};

TEST(GridToMesh, DegenerateQuads) {
  const GridPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0}, up{1, 1, 1};
  const QuadCase cases[] = {
      {"flat square", a, b, c, d, 2, 1.0},
      {"non-planar: two triangles on the shorter diagonal", a, b, up, d, 2,
       0.5 + std::sqrt(3.0) / 2},  // the other diagonal would give sqrt(2)
      {"collapsed to a triangle", a, a, c, d, 1, 0.5},
      {"collapsed to a triangle, -0.0 corner", a, {-0.0, 0, -0.0}, c, d, 1, 0.5},
      {"collapsed to a segment", a, a, b, b, 0, 0},
      {"all one point", a, a, a, a, 0, 0},
      {"opposite corners equal, folded onto itself", a, b, c, b, 0, 0},
      {"opposite corners equal, the other pair", a, b, a, d, 0, 0},
      {"three points on one line", a, b, {2, 0, 0}, {2, 0, 0}, 0, 0},
  };
  for (const QuadCase& q : cases) {
    SCOPED_TRACE(q.name);
    const Mesh mesh = GridToMesh(MakeGrid(2, 2, {q.p00, q.p01, q.p10, q.p11}));
    const MeshMeasures m = Measure(mesh);
    EXPECT_EQ(mesh.triangles.size(), q.triangles);
    EXPECT_NEAR(m.area, q.area, 1e-12);
    for (const Triangle& t : mesh.triangles) {
      EXPECT_NE(t[0], t[1]);
      EXPECT_NE(t[1], t[2]);
      EXPECT_NE(t[2], t[0]);
    }
  }
}

// The two quads of a 3 x 2 grid, rows 0-1 and 1-2, over the same three points.
struct TwoQuadCase {
  const char* name;
  std::vector<GridPoint> points;    // row by row
  std::vector<Triangle> triangles;  // exactly: corners in the mesh's numbering and turning
  std::size_t vertices;
};

TEST(GridToMesh, TwoQuadsOverTheSameThreePoints) {
  const GridPoint a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  // Off the origin, so that the triangle's turning decides the sign of the volume.
  const GridPoint x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  const TwoQuadCase cases[] = {
      // Row 2 returns onto row 0 with column 1 collapsed, so the quads of rows 0-1 and
      // 1-2 each leave the triangle (a, b, c), turned opposite ways: the pair goes, and
      // the vertices no triangle uses with it.
      {"folded pair from two quads", {a, c, b, b, a, c}, {}, 0},
      // The first quad collapses to a real triangle; the second is folded onto itself
      // across the same three points and adds nothing. Were its two turnings emitted,
      // the folded-pair removal would take the real triangle with one of them and keep
      // the other: the same corners, numbered from another one.
      {"quad x, y, z, y (second and fourth corners equal) beside triangle z, x, y",
       {z, z, x, y, y, z},
       {{0, 1, 2}},  // z, x, y as the grid names it: outwards already
       3},
      {"quad x, y, x, z (first and third corners equal) beside triangle x, z, y",
       {x, y, x, z, y, x},
       {{0, 1, 2}},  // x, z, y turned outwards: x, y, z
       3},
  };
  for (const TwoQuadCase& q : cases) {
    SCOPED_TRACE(q.name);
    const Mesh mesh = GridToMesh(MakeGrid(3, 2, q.points));
    EXPECT_EQ(mesh.triangles, q.triangles);
    EXPECT_EQ(mesh.vertices.size(), q.vertices);  // vertices no triangle uses are left out
  }
}

TEST(GridToMesh, OpenStripIsReportedOpen) {
  const Grid grid =
      MakeGrid(2, 3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  const MeshMeasures m = Measure(GridToMesh(grid));
  EXPECT_FALSE(m.closed);
  EXPECT_EQ(m.boundaryEdges, 6);
  EXPECT_EQ(m.badEdges, 0);
}

}  // namespace
}  // namespace torvik::mesh
