// SPDX-License-Identifier: MIT
// The triangle surface the host makes of a grid, and what can be measured on it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mesh/grid.h"

namespace torvik::mesh {

struct Vertex {
  double x;
  double y;
  double z;
};

using Triangle = std::array<uint32_t, 3>;  // vertex indices, counter-clockwise seen from outside

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<Triangle> triangles;
};

// Turns the grid into triangles: consecutive rows and columns form quads, points
// with equal coordinates become one vertex (compared by value, so -0.0 and 0.0 are
// one), faces without area are left out, and the whole surface is turned so that
// its signed volume is not negative. Vertices come in the order the grid first
// names them; every vertex is used by some triangle.
Mesh GridToMesh(const Grid& grid);

struct Bounds {
  Vertex low{0, 0, 0};
  Vertex high{0, 0, 0};
};

struct MeshMeasures {
  bool closed = false;    // every edge used by exactly two triangles, in opposite directions
  int64_t edgeCount = 0;  // undirected edges
  int64_t eulerCharacteristic = 0;  // vertices - edges + triangles
  int64_t boundaryEdges = 0;        // edges used once
  int64_t badEdges = 0;             // edges used more than twice, or twice in one direction
  double volume = 0;                // signed, by the divergence theorem; meaningful when closed
  double area = 0;
  Bounds bounds;
};

MeshMeasures Measure(const Mesh& mesh);

}  // namespace torvik::mesh
