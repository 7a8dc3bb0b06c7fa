#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "mesh/mesh.h"

namespace torvik::mesh {

MeshMeasures Measure(const Mesh& mesh) {
  MeshMeasures m;
  // Directed edge uses, keyed by (from, to).
  std::map<std::pair<uint32_t, uint32_t>, int> uses;
  double volume = 0;
  double area = 0;
  for (const Triangle& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k)
      ++uses[{t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]}];
    const Vertex& a = mesh.vertices[t[0]];
    const Vertex& b = mesh.vertices[t[1]];
    const Vertex& c = mesh.vertices[t[2]];
    volume += a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) +
              a.z * (b.x * c.y - b.y * c.x);
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    area += std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
  }
  m.volume = volume / 6;
  m.area = area;
  for (const auto& [edge, count] : uses) {
    const auto [from, to] = edge;
    const auto reverse = uses.find({to, from});
    const int back = reverse == uses.end() ? 0 : reverse->second;
    if (from > to && back > 0) continue;  // counted with its reverse
    ++m.edgeCount;
    if (count == 1 && back == 1) continue;
    if (count + back == 1) {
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
