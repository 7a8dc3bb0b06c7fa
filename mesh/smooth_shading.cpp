// SPDX-License-Identifier: MIT
#include "mesh/smooth_shading.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "mesh/edge_table.h"
#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

// Below this angle between two faces' normals, shading cannot tell them apart.
constexpr double kOnePlane = 1e-4;

struct EdgeFaces {
  uint32_t uses = 0;
  uint32_t first = 0;  // the first two triangles that use the edge
  uint32_t second = 0;
};

Vertex UnitNormal(const Mesh& mesh, const Triangle& t) {
  const Vertex n = Cross(Minus(mesh.vertices[t[1]], mesh.vertices[t[0]]),
                         Minus(mesh.vertices[t[2]], mesh.vertices[t[0]]));
  const double length = std::sqrt(Dot(n, n));
  return length > 0 ? Vertex{n.x / length, n.y / length, n.z / length} : Vertex{0, 0, 0};
}

}  // namespace

bool SmoothingShows(const Mesh& mesh, double sharpAngle) {
  EdgeTable<EdgeFaces> edges(mesh.triangles.size() * 3);
  std::vector<Vertex> normals;
  normals.reserve(mesh.triangles.size());
  for (uint32_t k = 0; k < mesh.triangles.size(); ++k) {
    const Triangle& t = mesh.triangles[k];
    normals.push_back(UnitNormal(mesh, t));
    for (int corner = 0; corner < 3; ++corner) {
      EdgeFaces& edge = edges.At(t[static_cast<std::size_t>(corner)],
                                 t[static_cast<std::size_t>((corner + 1) % 3)]);
      (edge.uses == 0 ? edge.first : edge.second) = k;
      ++edge.uses;
    }
  }
  const double sharpCosine = std::cos(sharpAngle);
  const double planeCosine = std::cos(kOnePlane);
  for (const auto& [key, edge] : edges.Entries()) {
    if (key == EdgeTable<EdgeFaces>::kNoEdge || edge.uses != 2) continue;
    const double cosine = Dot(normals[edge.first], normals[edge.second]);
    if (cosine >= sharpCosine && cosine < planeCosine) return true;
  }
  return false;
}

}  // namespace torvik::mesh
