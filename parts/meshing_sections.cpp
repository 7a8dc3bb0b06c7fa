// SPDX-License-Identifier: MIT
#include "parts/meshing_sections.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace torvik::parts::meshing {
namespace {

double SignedArea(const Loop& loop) {
  double sum = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const Point& p = loop[k];
    const Point& q = loop[(k + 1) % loop.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum / 2;
}

// The turn of the wheel's teeth per millimetre of height at z: `sign` is +1 for the
// module's hand and -1 for the mirrored one.
double TwistRate(const PairGeometry& pair, double pitch, double sign, double z) {
  switch (pair.twist) {
    case Twist::kStraight:
      return 0;
    case Twist::kHelical:
      return sign * pitch / (pair.top - pair.bottom);
    case Twist::kHerringbone:
      return z < pair.middle ? sign * pitch / 2 / (pair.middle - pair.bottom)
                             : -sign * pitch / 2 / (pair.top - pair.middle);
  }
  return 0;
}

// The speed, per millimetre of height, of a point running up the edge from `low` to
// `high`, as seen turned back by the wheel's twist: |v - rate J p| for a horizontal
// run v per unit of height, taken at the ends, where it is largest (it is convex).
double EdgeSpeed(const mesh::Vertex& low, const mesh::Vertex& high, double rate) {
  const double rise = high.z - low.z;
  const double vx = (high.x - low.x) / rise;
  const double vy = (high.y - low.y) / rise;
  return std::max(Hypot(vx + rate * low.y, vy - rate * low.x),
                  Hypot(vx + rate * high.y, vy - rate * high.x));
}

// The speed of a section's corner on the edge from `a` to `b` (`speed` as the
// edge alone gives it) when the edge is a quad's diagonal, its opposite corners `p`
// and `q` one at each end's height: the smaller of that and the bound across the quad.
double DiagonalSpeed(const mesh::Vertex& a, const mesh::Vertex& b, const mesh::Vertex& p,
                     const mesh::Vertex& q, double rate, double speed) {
  const bool pLow = p.z == a.z && q.z == b.z;
  const bool qLow = q.z == a.z && p.z == b.z;
  if (!pLow && !qLow) return speed;
  const mesh::Vertex& c = pLow ? p : q;
  const mesh::Vertex& d = pLow ? q : p;
  const double sides = std::max(EdgeSpeed(a, d, rate), EdgeSpeed(c, b, rate));
  // Only an edge faster than both its sides is taken across (so never two
  // neighbours on an outline: each would have to be the faster).
  if (!(speed > sides)) return speed;
  const double w = Hypot(a.x + b.x - c.x - d.x, a.y + b.y - c.y - d.y);
  return std::min(speed, sides + w / (b.z - a.z) + std::fabs(rate) * w / 4);
}

// The crossings of a section and, for each, the two it is joined to by the triangles
// it lies in (-1 where an open mesh leaves a slot empty).
struct SectionGraph {
  std::vector<Point> points;
  std::vector<std::array<int64_t, 2>> links;
};

SectionGraph SectionAt(const Sliceable& sliceable, double h) {
  const mesh::Mesh& mesh = *sliceable.mesh;
  std::vector<int64_t> crossingOf(sliceable.edgeCount, -1);
  SectionGraph graph;
  const auto crossing = [&](uint32_t edge, uint32_t below, uint32_t above) {
    if (crossingOf[edge] < 0) {
      crossingOf[edge] = static_cast<int64_t>(graph.points.size());
      const mesh::Vertex& a = mesh.vertices[below];
      const mesh::Vertex& b = mesh.vertices[above];
      const double t = (h - a.z) / (b.z - a.z);
      graph.points.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      graph.links.push_back({-1, -1});
    }
    return crossingOf[edge];
  };
  const auto link = [&](int64_t from, int64_t to) {
    auto& slots = graph.links[static_cast<std::size_t>(from)];
    (slots[0] < 0 ? slots[0] : slots[1]) = to;
  };
  // A triangle the cut crosses has a corner below h and none more than the tallest
  // triangle's height below it (twice that, against the subtraction's rounding).
  const auto lowest = [&](double z) {
    return static_cast<std::size_t>(
        std::lower_bound(sliceable.lows.begin(), sliceable.lows.end(), z) - sliceable.lows.begin());
  };
  const std::size_t end = lowest(h);
  for (std::size_t n = lowest(h - 2 * sliceable.tallest); n < end; ++n) {
    const mesh::Triangle& t = sliceable.triangles[n];
    bool below[3];
    int count = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      below[k] = mesh.vertices[t[k]].z < h;
      count += below[k];
    }
    if (count == 0 || count == 3) continue;
    int64_t ends[2];
    int found = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t next = (k + 1) % 3;
      if (below[k] == below[next]) continue;
      const uint32_t edge = sliceable.edgesOf[n][k];
      ends[found++] = below[k] ? crossing(edge, t[k], t[next]) : crossing(edge, t[next], t[k]);
    }
    link(ends[0], ends[1]);
    link(ends[1], ends[0]);
  }
  return graph;
}

// The largest by area of the graph's loops (walked from each unvisited crossing, so
// an open chain ends where its links do), counter-clockwise.
Loop LargestLoop(const SectionGraph& graph) {
  Loop best;
  double bestArea = 0;
  std::vector<bool> visited(graph.points.size(), false);
  for (std::size_t start = 0; start < graph.points.size(); ++start) {
    if (visited[start]) continue;
    Loop loop;
    int64_t previous = -1;
    auto here = static_cast<int64_t>(start);
    while (here >= 0 && !visited[static_cast<std::size_t>(here)]) {
      visited[static_cast<std::size_t>(here)] = true;
      loop.push_back(graph.points[static_cast<std::size_t>(here)]);
      const auto& slots = graph.links[static_cast<std::size_t>(here)];
      const int64_t next = slots[0] != previous ? slots[0] : slots[1];
      previous = here;
      here = next;
    }
    const double area = SignedArea(loop);
    if (loop.size() >= 3 && std::fabs(area) > std::fabs(bestArea)) {
      best = std::move(loop);
      bestArea = area;
    }
  }
  if (bestArea < 0) std::reverse(best.begin(), best.end());
  return best;
}

}  // namespace

Sliceable SliceableOf(const mesh::Mesh& mesh) {
  Sliceable out;
  out.mesh = &mesh;
  const auto low = [&](const mesh::Triangle& t) {
    return std::min({mesh.vertices[t[0]].z, mesh.vertices[t[1]].z, mesh.vertices[t[2]].z});
  };
  const auto high = [&](const mesh::Triangle& t) {
    return std::max({mesh.vertices[t[0]].z, mesh.vertices[t[1]].z, mesh.vertices[t[2]].z});
  };
  std::vector<mesh::Triangle> sloped;
  for (const mesh::Triangle& t : mesh.triangles) {
    if (low(t) != high(t)) sloped.push_back(t);
  }
  // By their lowest corners, so that a cut looks only at those that can reach it.
  std::stable_sort(
      sloped.begin(), sloped.end(),
      [&](const mesh::Triangle& a, const mesh::Triangle& b) { return low(a) < low(b); });
  std::vector<std::pair<uint64_t, std::size_t>> keys;  // (edge key, 3 x triangle + side)
  for (const mesh::Triangle& t : sloped) {
    out.lows.push_back(low(t));
    out.tallest = std::max(out.tallest, high(t) - low(t));
    for (std::size_t k = 0; k < 3; ++k) {
      const uint32_t u = t[k];
      const uint32_t v = t[(k + 1) % 3];
      keys.emplace_back(u < v ? uint64_t{u} << 32 | v : uint64_t{v} << 32 | u,
                        3 * out.triangles.size() + k);
    }
    out.triangles.push_back(t);
  }
  out.edgesOf.resize(out.triangles.size());
  std::sort(keys.begin(), keys.end());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0 && keys[k].first != keys[k - 1].first) ++out.edgeCount;
    out.edgesOf[keys[k].second / 3][keys[k].second % 3] = static_cast<uint32_t>(out.edgeCount);
  }
  if (!keys.empty()) ++out.edgeCount;
  return out;
}

Loop OuterSection(const Sliceable& sliceable, double h) {
  const SectionGraph graph = SectionAt(sliceable, h);
  return LargestLoop(graph);
}

Outline OutlineOf(Loop loop) {
  Outline outline;
  if (loop.empty()) return outline;
  const auto angle = [](const Point& p) {
    const double a = std::atan2(p.y, p.x);
    return a < 0 ? a + kTurn : a;
  };
  const std::size_t n = loop.size();
  std::vector<double> corners(n);
  for (std::size_t k = 0; k < n; ++k) corners[k] = angle(loop[k]);
  std::size_t start = 0;
  for (std::size_t k = 1; k < n; ++k) {
    if (corners[k] < corners[start]) start = k;
  }
  const auto first = static_cast<std::ptrdiff_t>(start);
  std::rotate(loop.begin(), loop.begin() + first, loop.end());
  std::rotate(corners.begin(), corners.begin() + first, corners.end());
  // Each edge by the angle it starts at, turning counter-clockwise: the nearer of its
  // ends that way round. Along a star-shaped loop that is its first corner, and the
  // order is the loop's own.
  outline.sorted = true;
  std::vector<std::pair<double, std::size_t>> starts(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Point& p = loop[k];
    const std::size_t next = k + 1 == n ? 0 : k + 1;
    const Point& q = loop[next];
    outline.reach.push_back(std::max(Hypot(p.x, p.y), Hypot(q.x, q.y)));
    double span = corners[next] - corners[k];
    if (span <= -std::numbers::pi) span += kTurn;
    if (span > std::numbers::pi) span -= kTurn;
    // An edge that spans half a turn or more passes by the axis: the loop is looked at
    // whole.
    if (!(std::fabs(span) < std::numbers::pi)) outline.sorted = false;
    outline.widest = std::max(outline.widest, std::fabs(span));
    starts[k] = {span >= 0 ? corners[k] : corners[next], k};
  }
  std::stable_sort(starts.begin(), starts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [angleOf, k] : starts) {
    outline.angles.push_back(angleOf);
    outline.byAngle.push_back(k);
  }
  outline.loop = std::move(loop);
  return outline;
}

double LargestRadius(const mesh::Mesh& mesh) {
  double largest = 0;
  for (const mesh::Vertex& v : mesh.vertices) largest = std::max(largest, Hypot(v.x, v.y));
  return largest;
}

// The most any point of a section's outline moves, per millimetre of height, seen
// turned back by the wheel's twist. A section's corners run along the mesh's edges,
// but a quad's diagonal only carries its corner across the quad: from a at the bottom
// to b at the top, between the quad's sides a-d and c-b. There the outline is the
// chord between the sides' points plus t (1 - t) w, w = a + b - c - d, so it moves no
// faster than the sides, plus |w| / rise, plus |rate| |w| / 4 for the turning back;
// whichever bound is smaller holds for such an edge.
double UntwistedSpeed(const PairGeometry& pair, const mesh::Mesh& mesh, double pitch, double sign) {
  // Each edge with the corners opposite it, one per triangle.
  std::vector<std::pair<uint64_t, uint32_t>> opposite;
  for (const mesh::Triangle& t : mesh.triangles) {
    for (std::size_t k = 0; k < 3; ++k) {
      const uint32_t u = t[k];
      const uint32_t v = t[(k + 1) % 3];
      if (mesh.vertices[u].z == mesh.vertices[v].z) continue;
      opposite.emplace_back(u < v ? uint64_t{u} << 32 | v : uint64_t{v} << 32 | u, t[(k + 2) % 3]);
    }
  }
  std::sort(opposite.begin(), opposite.end());
  double fastest = 0;
  for (std::size_t first = 0; first < opposite.size();) {
    std::size_t end = first + 1;
    while (end < opposite.size() && opposite[end].first == opposite[first].first) ++end;
    const auto u = static_cast<uint32_t>(opposite[first].first >> 32);
    const auto v = static_cast<uint32_t>(opposite[first].first);
    const bool upward = mesh.vertices[u].z < mesh.vertices[v].z;
    const mesh::Vertex& a = mesh.vertices[upward ? u : v];
    const mesh::Vertex& b = mesh.vertices[upward ? v : u];
    const double rate = TwistRate(pair, pitch, sign, (a.z + b.z) / 2);
    double speed = EdgeSpeed(a, b, rate);
    if (end - first == 2) {
      speed = DiagonalSpeed(a, b, mesh.vertices[opposite[first].second],
                            mesh.vertices[opposite[first + 1].second], rate, speed);
    }
    fastest = std::max(fastest, speed);
    first = end;
  }
  return fastest;
}

}  // namespace torvik::parts::meshing
