#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

// The uses of one undirected edge {low, high}, low <= high, in each direction.
struct EdgeUses {
  uint64_t key = kNoEdge;  // low << 32 | high
  uint32_t rising = 0;     // from low to high
  uint32_t falling = 0;    // from high to low
  static constexpr uint64_t kNoEdge = UINT64_MAX;
};

// The edges of the triangles with their uses: an open-addressed table, at most half
// full, in which every directed use finds its undirected edge in a probe or two.
class EdgeCensus {
 public:
  explicit EdgeCensus(std::size_t uses) {
    std::size_t capacity = 16;
    while (capacity < 2 * uses) capacity *= 2;
    table_.resize(capacity);
    mask_ = capacity - 1;
  }

  void Use(uint32_t from, uint32_t to) {
    const bool rising = from < to;
    const uint64_t key = rising ? uint64_t{from} << 32 | to : uint64_t{to} << 32 | from;
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    while (table_[slot].key != key && table_[slot].key != EdgeUses::kNoEdge) {
      slot = (slot + 1) & mask_;
    }
    EdgeUses& edge = table_[slot];
    edge.key = key;
    // A corner repeated makes an edge that is its own reverse: one use is both.
    if (from <= to) ++edge.rising;
    if (from >= to) ++edge.falling;
  }

  const std::vector<EdgeUses>& Table() const { return table_; }

 private:
  std::vector<EdgeUses> table_;
  std::size_t mask_ = 0;
};

}  // namespace

MeshMeasures Measure(const Mesh& mesh) {
  MeshMeasures m;
  EdgeCensus census(mesh.triangles.size() * 3);
  double volume = 0;
  double area = 0;
  for (const Triangle& t : mesh.triangles) {
    census.Use(t[0], t[1]);
    census.Use(t[1], t[2]);
    census.Use(t[2], t[0]);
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
  for (const EdgeUses& edge : census.Table()) {
    if (edge.key == EdgeUses::kNoEdge) continue;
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
