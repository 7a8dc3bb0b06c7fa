// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/edge_table.h"
#include "mesh/mesh.h"
#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

// The uses of one edge {low, high} in each direction.
struct EdgeUses {
  uint32_t rising = 0;   // from low to high
  uint32_t falling = 0;  // from high to low
};

void Use(EdgeTable<EdgeUses>& census, uint32_t from, uint32_t to) {
  EdgeUses& edge = census.At(from, to);
  // A corner repeated makes an edge that is its own reverse: one use is both.
  if (from <= to) ++edge.rising;
  if (from >= to) ++edge.falling;
}

}  // namespace

MeshMeasures Measure(const Mesh& mesh) {
  MeshMeasures m;
  EdgeTable<EdgeUses> census(mesh.triangles.size() * 3);
  double volume = 0;
  double area = 0;
  for (const Triangle& t : mesh.triangles) {
    Use(census, t[0], t[1]);
    Use(census, t[1], t[2]);
    Use(census, t[2], t[0]);
    const Vertex& a = mesh.vertices[t[0]];
    const Vertex& b = mesh.vertices[t[1]];
    const Vertex& c = mesh.vertices[t[2]];
    volume += Dot(a, Cross(b, c));
    const Vertex normal = Cross(Minus(b, a), Minus(c, a));
    area += std::sqrt(Dot(normal, normal)) / 2;
  }
  m.volume = volume / 6;
  m.area = area;
  // An edge is sound when each direction uses it once, a boundary when one use is
  // all it has, and bad otherwise (used more often, or twice one way).
  for (const auto& [key, edge] : census.Entries()) {
    if (key == EdgeTable<EdgeUses>::kNoEdge) continue;
    ++m.edgeCount;
    if (edge.rising == 1 && edge.falling == 1) continue;
    if (edge.rising + edge.falling == 1) {
      ++m.boundaryEdges;
    } else {
      ++m.badEdges;
    }
  }
  m.closed = !mesh.triangles.empty() && m.boundaryEdges == 0 && m.badEdges == 0;
  m.eulerCharacteristic = static_cast<int64_t>(mesh.vertices.size()) - m.edgeCount +
                          static_cast<int64_t>(mesh.triangles.size());
  if (!mesh.vertices.empty()) {
    m.bounds.low = m.bounds.high = mesh.vertices.front();
    for (const Vertex& v : mesh.vertices) {
      m.bounds.low = {std::min(m.bounds.low.x, v.x), std::min(m.bounds.low.y, v.y),
                      std::min(m.bounds.low.z, v.z)};
      m.bounds.high = {std::max(m.bounds.high.x, v.x), std::max(m.bounds.high.y, v.y),
                       std::max(m.bounds.high.z, v.z)};
    }
  }
  return m;
}

}  // namespace torvik::mesh
