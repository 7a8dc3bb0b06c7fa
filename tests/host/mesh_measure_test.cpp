// SPDX-License-Identifier: MIT
// The edge census of Measure on small hand-made meshes: closed, open, and used too
// often or the wrong way round.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/mesh.h"

namespace torvik::mesh {
namespace {

// Corners of a tetrahedron; its four faces, each counter-clockwise from outside.
const std::vector<Vertex> kCorners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<Triangle> kTetrahedron = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};

std::vector<Triangle> With(std::vector<Triangle> triangles, const Triangle& extra) {
  triangles.push_back(extra);
  return triangles;
}

struct EdgeCase {
  const char* name;
  std::vector<Triangle> triangles;
  bool closed;
  int64_t edges;
  int64_t boundary;
  int64_t bad;
  int64_t euler;
};

TEST(Measure, CountsEachEdgeByItsUsesInBothDirections) {
  const EdgeCase cases[] = {
      {"closed tetrahedron", kTetrahedron, true, 6, 0, 0, 2},
      {"one face missing", {kTetrahedron[0], kTetrahedron[1], kTetrahedron[2]}, false, 6, 3, 0, 1},
      {"one face twice", With(kTetrahedron, kTetrahedron[2]), false, 6, 0, 3, 3},
      {"one face turned inwards",
       {kTetrahedron[0], kTetrahedron[1], {1, 3, 2}, kTetrahedron[3]},
       false,
       6,
       0,
       3,
       2},
      {"a lone triangle", {{0, 1, 2}}, false, 3, 3, 0, 2},
      {"two triangles sharing an edge the same way", {{0, 1, 2}, {0, 1, 3}}, false, 5, 4, 1, 1},
      {"two triangles sharing an edge, opposite ways", {{0, 1, 2}, {1, 0, 3}}, false, 5, 4, 0, 1},
      {"no triangles", {}, false, 0, 0, 0, 4},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshMeasures m = Measure(Mesh{kCorners, c.triangles});
    EXPECT_EQ(m.closed, c.closed);
    EXPECT_EQ(m.edgeCount, c.edges);
    EXPECT_EQ(m.boundaryEdges, c.boundary);
    EXPECT_EQ(m.badEdges, c.bad);
    EXPECT_EQ(m.eulerCharacteristic, c.euler);
  }
}

TEST(Measure, VolumeAreaAndBoundsOfTheTetrahedron) {
  const MeshMeasures m = Measure(Mesh{kCorners, kTetrahedron});
  EXPECT_DOUBLE_EQ(m.volume, 1.0 / 6);
  EXPECT_DOUBLE_EQ(m.area, 1.5 + std::sqrt(3.0) / 2);
  EXPECT_EQ(m.bounds.low.x, 0);
  EXPECT_EQ(m.bounds.high.z, 1);
}

}  // namespace
}  // namespace torvik::mesh
