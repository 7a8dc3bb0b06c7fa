#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "mesh/bucket_sort.h"
#include "mesh/mesh.h"
#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

uint64_t EdgeKey(uint32_t from, uint32_t to) { return uint64_t{from} << 32 | to; }

// Sorts edge keys whose upper halves (the edge's first vertex) are below `vertexCount`.
void SortEdgeKeys(std::vector<uint64_t>& keys, std::size_t vertexCount) {
  SortInBuckets(
      keys, vertexCount, [](uint64_t key) { return static_cast<std::size_t>(key >> 32); },
      std::less<uint64_t>());
}

}  // namespace

MeshMeasures Measure(const Mesh& mesh) {
  MeshMeasures m;
  // Directed edge uses, each as from << 32 | to; sorted, a run of equal keys is one
  // directed edge and its length the edge's uses.
  std::vector<uint64_t> uses;
  uses.reserve(mesh.triangles.size() * 3);
  double volume = 0;
  double area = 0;
  for (const Triangle& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      uses.push_back(
          EdgeKey(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]));
    }
    const Vertex& a = mesh.vertices[t[0]];
    const Vertex& b = mesh.vertices[t[1]];
    const Vertex& c = mesh.vertices[t[2]];
    volume += Dot(a, Cross(b, c));
    const Vertex normal = Cross(Minus(b, a), Minus(c, a));
    area += std::sqrt(Dot(normal, normal)) / 2;
  }
  m.volume = volume / 6;
  m.area = area;
  // The same uses turned around, sorted too: walking both in step gives each directed
  // edge's uses in reverse without a search.
  std::vector<uint64_t> reversed(uses.size());
  for (std::size_t k = 0; k < uses.size(); ++k) reversed[k] = uses[k] << 32 | uses[k] >> 32;
  SortEdgeKeys(uses, mesh.vertices.size());
  SortEdgeKeys(reversed, mesh.vertices.size());
  std::size_t inReversed = 0;
  for (std::size_t first = 0; first < uses.size();) {
    const uint64_t key = uses[first];
    std::size_t end = first + 1;
    while (end < uses.size() && uses[end] == key) ++end;
    const auto count = static_cast<int64_t>(end - first);
    first = end;
    while (inReversed < reversed.size() && reversed[inReversed] < key) ++inReversed;
    int64_t back = 0;
    while (inReversed < reversed.size() && reversed[inReversed] == key) {
      ++back;
      ++inReversed;
    }
    const auto from = static_cast<uint32_t>(key >> 32);
    const auto to = static_cast<uint32_t>(key);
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
