// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mesh/bucket_sort.h"
#include "mesh/mesh.h"
#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

// Weld key: the bit patterns of the three coordinates after adding +0.0, which
// turns -0.0 into 0.0 and leaves every other value as it is.
struct PointKey {
  uint64_t x;
  uint64_t y;
  uint64_t z;
  bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
  std::size_t operator()(const PointKey& key) const {
    uint64_t h = key.x * 0x9E3779B97F4A7C15ull;
    h ^= key.y + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= key.z + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

uint64_t Bits(double value) {
  const double folded = value + 0.0;
  uint64_t bits;
  std::memcpy(&bits, &folded, sizeof bits);
  return bits;
}

// True when the three points are on one line as the doubles stand: the cross
// product of two edges comes out exactly zero. A looser test would also drop the
// slivers that rounded midpoints make next to the axis, and leave holes where their
// neighbours meet them.
bool IsFlat(const std::vector<Vertex>& v, const Triangle& t) {
  const Vertex n = Cross(Minus(v[t[1]], v[t[0]]), Minus(v[t[2]], v[t[0]]));
  return n.x == 0 && n.y == 0 && n.z == 0;
}

double Length2(const std::vector<Vertex>& v, uint32_t a, uint32_t b) {
  const Vertex d = Minus(v[a], v[b]);
  return Dot(d, d);
}

// Emits the triangles of one quad given as the cycle a, b, c, d of welded indices.
void AddQuad(const std::vector<Vertex>& v, std::array<uint32_t, 4> cycle,
             std::vector<Triangle>& out) {
  // Drop corners that repeat their predecessor around the cycle.
  uint32_t corner[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t here = cycle[static_cast<std::size_t>(k)];
    if (count > 0 && corner[count - 1] == here) continue;
    corner[count++] = here;
  }
  while (count > 1 && corner[count - 1] == corner[0]) --count;

  if (count == 3) {
    const Triangle t{corner[0], corner[1], corner[2]};
    if (!IsFlat(v, t)) out.push_back(t);
    return;
  }
  if (count != 4) return;
  // Opposite corners that coincide fold the quad onto itself: no area at all.
  if (corner[0] == corner[2] || corner[1] == corner[3]) return;

  const Triangle a1{corner[0], corner[1], corner[2]}, a2{corner[0], corner[2], corner[3]};
  const Triangle b1{corner[0], corner[1], corner[3]}, b2{corner[1], corner[2], corner[3]};
  const bool flat[4] = {IsFlat(v, a1), IsFlat(v, a2), IsFlat(v, b1), IsFlat(v, b2)};
  const bool aFlat = flat[0] || flat[1];
  const bool bFlat = flat[2] || flat[3];
  // Prefer a split without a sliver, then the shorter diagonal (the flatter of the
  // two folds of a non-planar quad), then the first diagonal for determinism.
  bool useA = true;
  if (aFlat != bFlat) {
    useA = !aFlat;
  } else {
    useA = Length2(v, corner[0], corner[2]) <= Length2(v, corner[1], corner[3]);
  }
  const std::size_t first = useA ? 0 : 2;
  if (!flat[first]) out.push_back(useA ? a1 : b1);
  if (!flat[first + 1]) out.push_back(useA ? a2 : b2);
}

// Removes pairs of triangles over the same three vertices in opposite turning: such
// a pair encloses nothing and would make each of its edges used four times. Within
// a set of triangles over the same corners, the first of one turning pairs with the
// first of the other, and so on. Corners are below `vertexCount`.
void RemoveFoldedPairs(std::vector<Triangle>& triangles, std::size_t vertexCount) {
  struct Member {
    Triangle sorted;  // the corners in increasing order
    uint32_t index;   // in `triangles`
  };
  std::vector<Member> members(triangles.size());
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    Triangle key = triangles[k];
    std::sort(key.begin(), key.end());
    members[k] = {key, static_cast<uint32_t>(k)};
  }
  SortInBuckets(
      members, vertexCount, [](const Member& m) { return static_cast<std::size_t>(m.sorted[0]); },
      [](const Member& a, const Member& b) {
        if (a.sorted[1] != b.sorted[1]) return a.sorted[1] < b.sorted[1];
        if (a.sorted[2] != b.sorted[2]) return a.sorted[2] < b.sorted[2];
        return a.index < b.index;
      });
  std::vector<bool> removed(triangles.size(), false);
  std::vector<uint32_t> even, odd;
  for (std::size_t first = 0; first < members.size();) {
    std::size_t end = first + 1;
    while (end < members.size() && members[end].sorted == members[first].sorted) ++end;
    if (end - first >= 2) {
      const Triangle& key = members[first].sorted;
      even.clear();
      odd.clear();
      // A triangle is an even or odd rotation of its sorted corners.
      for (std::size_t m = first; m < end; ++m) {
        const Triangle& t = triangles[members[m].index];
        const bool isEven = (t[0] == key[0] && t[1] == key[1]) ||
                            (t[1] == key[0] && t[2] == key[1]) ||
                            (t[2] == key[0] && t[0] == key[1]);
        (isEven ? even : odd).push_back(members[m].index);
      }
      const std::size_t pairs = std::min(even.size(), odd.size());
      for (std::size_t q = 0; q < pairs; ++q) removed[even[q]] = removed[odd[q]] = true;
    }
    first = end;
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    if (!removed[k]) triangles[kept++] = triangles[k];
  }
  triangles.resize(kept);
}

// Welds the grid's points: `indexOf` gets each point's vertex, `welded` the vertices
// in the order the grid first names them. An open-addressed table of vertex numbers,
// sized to at most half full.
void Weld(const Grid& grid, std::vector<Vertex>& welded, std::vector<uint32_t>& indexOf) {
  constexpr uint32_t kEmpty = UINT32_MAX;
  std::size_t capacity = 16;
  while (capacity < 2 * grid.points.size()) capacity *= 2;
  const std::size_t mask = capacity - 1;
  std::vector<uint32_t> table(capacity, kEmpty);
  std::vector<PointKey> keys;
  keys.reserve(grid.points.size());
  welded.reserve(grid.points.size());
  indexOf.resize(grid.points.size());
  const PointKeyHash hash;
  for (std::size_t k = 0; k < grid.points.size(); ++k) {
    const GridPoint& p = grid.points[k];
    const PointKey key{Bits(p.x), Bits(p.y), Bits(p.z)};
    std::size_t slot = hash(key) & mask;
    while (table[slot] != kEmpty && !(keys[table[slot]] == key)) slot = (slot + 1) & mask;
    if (table[slot] == kEmpty) {
      table[slot] = static_cast<uint32_t>(welded.size());
      keys.push_back(key);
      welded.push_back({p.x + 0.0, p.y + 0.0, p.z + 0.0});
    }
    indexOf[k] = table[slot];
  }
}

double SignedVolume(const std::vector<Vertex>& v, const std::vector<Triangle>& triangles) {
  double sum = 0;
  for (const Triangle& t : triangles) sum += Dot(v[t[0]], Cross(v[t[1]], v[t[2]]));
  return sum / 6.0;
}

}  // namespace

Mesh GridToMesh(const Grid& grid) {
  std::vector<Vertex> welded;
  std::vector<uint32_t> indexOf;
  Weld(grid, welded, indexOf);

  std::vector<Triangle> triangles;
  const auto index = [&](int32_t row, int32_t column) {
    return indexOf[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columnCount) +
                   static_cast<std::size_t>(column)];
  };
  for (int32_t row = 0; row + 1 < grid.rowCount; ++row) {
    for (int32_t column = 0; column + 1 < grid.columnCount; ++column) {
      AddQuad(welded,
              {index(row, column), index(row + 1, column), index(row + 1, column + 1),
               index(row, column + 1)},
              triangles);
    }
  }
  RemoveFoldedPairs(triangles, welded.size());

  if (SignedVolume(welded, triangles) < 0) {
    for (Triangle& t : triangles) std::swap(t[1], t[2]);
  }

  // Keep only the vertices some triangle uses, in their first-seen order.
  Mesh mesh;
  std::vector<uint32_t> renumber(welded.size(), UINT32_MAX);
  std::vector<bool> used(welded.size(), false);
  for (const Triangle& t : triangles) {
    for (const uint32_t corner : t) used[corner] = true;
  }
  for (std::size_t k = 0; k < welded.size(); ++k) {
    if (!used[k]) continue;
    renumber[k] = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(welded[k]);
  }
  mesh.triangles.reserve(triangles.size());
  for (const Triangle& t : triangles) {
    mesh.triangles.push_back({renumber[t[0]], renumber[t[1]], renumber[t[2]]});
  }
  return mesh;
}

}  // namespace torvik::mesh
