// SPDX-License-Identifier: MIT
#include "parts/placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "generator/sine_cosine.h"

namespace torvik::parts {

mesh::Mesh PlacedMesh(const mesh::Mesh& moduleMesh, const Placement& placement) {
  // The module's own sine and cosine: the same placement in every build.
  const SineCosine turned = SinCos(placement.turn);
  const double c = turned.cosine;
  const double s = turned.sine;
  const double flip = placement.mirrored ? -1.0 : 1.0;
  mesh::Mesh placed;
  placed.vertices.reserve(moduleMesh.vertices.size());
  for (const mesh::Vertex& v : moduleMesh.vertices) {
    const double x = v.x * placement.scale.radial;
    const double y = flip * v.y * placement.scale.radial;
    placed.vertices.push_back(
        {c * x - s * y + placement.offsetX, s * x + c * y, v.z * placement.scale.axial});
  }
  placed.triangles = moduleMesh.triangles;
  if (placement.mirrored) {
    for (mesh::Triangle& t : placed.triangles) std::swap(t[1], t[2]);
  }
  return placed;
}

mesh::OutlinePart PlacedOutline(const mesh::Outline& moduleOutline, const Placement& placement,
                                std::string name) {
  mesh::OutlinePart part;
  part.centre = {placement.offsetX, 0};
  part.name = std::move(name);
  for (const mesh::OutlineLoop* loop : {&moduleOutline.outer, &moduleOutline.inner}) {
    if (loop->empty()) continue;
    mesh::Mesh points;
    for (const mesh::OutlinePoint& p : *loop) points.vertices.push_back({p.x, p.y, 0});
    mesh::OutlineLoop placed;
    for (const mesh::Vertex& v : PlacedMesh(points, placement).vertices)
      placed.push_back({v.x, v.y});
    if (placement.mirrored) std::reverse(placed.begin(), placed.end());
    part.loops.push_back(std::move(placed));
  }
  return part;
}

mesh::Mesh JoinedMesh(const mesh::Mesh& first, const mesh::Mesh& second) {
  mesh::Mesh joined = first;
  const auto offset = static_cast<uint32_t>(first.vertices.size());
  joined.vertices.insert(joined.vertices.end(), second.vertices.begin(), second.vertices.end());
  for (const mesh::Triangle& t : second.triangles) {
    joined.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  }
  return joined;
}

}  // namespace torvik::parts
