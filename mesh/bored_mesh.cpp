// SPDX-License-Identifier: MIT
// The disc's mesh with the bore through it. Each flat end face (every triangle that
// lies in the lowest or the highest plane) gives way to an annulus between the face's
// outer edge and the bore, and the bore's wall joins the two annuli. Both edges go
// round the axis once, each ray from the axis crossing them once (the rows' polar
// points; the bore's polygon holds the axis), so the annulus is cut along rays: where
// a ray through a corner of either edge meets the other edge, that edge gets a point,
// and between two such rays lies a convex quad. A point new to the outer edge splits
// the one side-wall triangle on that edge, in its own plane, so the mesh stays closed
// and crosses nowhere the disc did not.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "mesh/bore.h"

namespace torvik::mesh {
namespace {

using Point2 = OutlinePoint;

// Directions closer than this (radians) are one: a corner of the bore on a row's ray.
constexpr double kSameDirection = 1e-6;
// The least a snapped triangle of an end face turns at its first corner (radians), so
// that rounding the positions to floats cannot fold it over.
constexpr double kLeastTurn = 1e-4;

double Cross(const Point2& a, const Point2& b) { return a.x * b.y - a.y * b.x; }
double Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }
Point2 Flat(const Vertex& v) { return {v.x, v.y}; }

// The half turn a direction lies in from +X, for ordering by angle without atan2.
int Half(const Point2& p) { return p.y > 0 || (p.y == 0 && p.x > 0) ? 0 : 1; }

bool AngleBefore(const Point2& a, const Point2& b) {
  const int ha = Half(a), hb = Half(b);
  return ha != hb ? ha < hb : Cross(a, b) > 0;
}

bool SameDirection(const Point2& a, const Point2& b) {
  return Dot(a, b) > 0 &&
         std::fabs(Cross(a, b)) <= kSameDirection * std::sqrt(Dot(a, a) * Dot(b, b));
}

// The square of the nearest distance from the axis to the segment a-b, seen along it.
double DistanceToAxis2(const Point2& a, const Point2& b) {
  const Point2 d{b.x - a.x, b.y - a.y};
  const double length2 = Dot(d, d);
  const double t = length2 > 0 ? std::clamp(-Dot(a, d) / length2, 0.0, 1.0) : 0.0;
  const Point2 nearest{a.x + d.x * t, a.y + d.y * t};
  return Dot(nearest, nearest);
}

// The square of how near the triangle comes to the axis, seen along it: 0 when it
// covers the axis.
double DistanceToAxis2(const Mesh& mesh, const Triangle& t) {
  const Point2 a = Flat(mesh.vertices[t[0]]), b = Flat(mesh.vertices[t[1]]),
               c = Flat(mesh.vertices[t[2]]);
  const double ab = Cross(a, b), bc = Cross(b, c), ca = Cross(c, a);
  if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) {
    if (ab != 0 || bc != 0 || ca != 0) return 0;  // the axis inside it, seen along it
  }
  return std::min({DistanceToAxis2(a, b), DistanceToAxis2(b, c), DistanceToAxis2(c, a)});
}

// Where the ray from the axis through `direction` leaves the segment a-b.
Point2 OnRay(const Point2& direction, const Point2& a, const Point2& b) {
  const Point2 d{b.x - a.x, b.y - a.y};
  const double s = Cross(a, d) / Cross(direction, d);
  return {direction.x * s, direction.y * s};
}

// One end face's outer edge, counter-clockwise seen from +Z, and for each of its
// edges loop[k] -> loop[k+1] the side-wall triangle that holds it.
struct Face {
  double z = 0;
  bool facesUp = false;
  std::vector<uint32_t> loop;
  std::vector<std::size_t> wall;
};

// The face in the plane z: false when its edge is not one loop round the axis. Marks
// its triangles in `inFace`; triangles marked before (the other face's) are left alone.
// The mesh is closed, so the face's edge is where the side walls meet the plane: the
// walls' edges that lie in it, each the face's edge the other way round.
bool FindFace(const Mesh& mesh, double z, bool facesUp, std::vector<bool>& inFace, Face& face) {
  face = {z, facesUp, {}, {}};
  const auto at = [&](uint32_t v) { return mesh.vertices[v].z == z; };
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const Triangle& tri = mesh.triangles[t];
    if (!inFace[t] && at(tri[0]) && at(tri[1]) && at(tri[2])) inFace[t] = true;
  }
  struct WallEdge {
    uint32_t from;  // as the face runs: the wall's edge reversed
    uint32_t to;
    std::size_t triangle;
  };
  std::vector<WallEdge> edge;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    if (inFace[t]) continue;
    const Triangle& tri = mesh.triangles[t];
    for (std::size_t e = 0; e < 3; ++e) {
      const uint32_t a = tri[e], b = tri[(e + 1) % 3];
      if (at(a) && at(b)) edge.push_back({b, a, t});
    }
  }
  if (edge.size() < 3) return false;
  std::sort(edge.begin(), edge.end(),
            [](const WallEdge& x, const WallEdge& y) { return x.from < y.from; });
  for (std::size_t k = 1; k < edge.size(); ++k) {
    if (edge[k].from == edge[k - 1].from) return false;  // two edges leave one corner
  }
  const auto next = [&](uint32_t from) -> const WallEdge* {
    const auto found =
        std::lower_bound(edge.begin(), edge.end(), from,
                         [](const WallEdge& x, uint32_t value) { return x.from < value; });
    return found == edge.end() || found->from != from ? nullptr : &*found;
  };
  // Walked as the face turns; its triangles turn counter-clockwise seen from +Z when it
  // faces up, clockwise when it faces down.
  std::vector<const WallEdge*> walk;
  const uint32_t start = edge.front().from;
  uint32_t here = start;
  do {
    const WallEdge* step = next(here);
    if (step == nullptr || walk.size() >= edge.size()) return false;
    walk.push_back(step);
    here = step->to;
  } while (here != start);
  if (walk.size() != edge.size()) return false;
  if (!facesUp) std::reverse(walk.begin(), walk.end());
  const std::size_t n = walk.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Counter-clockwise: loop[k] -> loop[k + 1] is walk[k] as it runs, or reversed.
    face.loop.push_back(facesUp ? walk[k]->from : walk[k]->to);
    face.wall.push_back(walk[k]->triangle);
  }
  int wraps = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Point2 pa = Flat(mesh.vertices[face.loop[k]]);
    const Point2 pb = Flat(mesh.vertices[face.loop[(k + 1) % n]]);
    if (!(Cross(pa, pb) > 0)) return false;  // each step turns on, less than half a turn
    if (AngleBefore(pb, pa)) ++wraps;
  }
  return wraps == 1;
}

// The bore's edge in the module's unit: its corners and, on its edges, the points
// where the rays through the faces' outer corners meet it, by angle from +X.
struct BorePoint {
  Point2 at;
  bool corner;
};

std::vector<BorePoint> BoreRing(const OutlineLoop& corners, const Mesh& mesh,
                                const std::vector<Face>& faces, bool rays) {
  std::vector<BorePoint> ring;
  for (const Point2& c : corners) ring.push_back({c, true});
  const std::size_t n = corners.size();
  for (const Face& face : rays ? faces : std::vector<Face>{}) {
    for (const uint32_t v : face.loop) {
      const Point2 p = Flat(mesh.vertices[v]);
      for (std::size_t j = 0; j < n; ++j) {
        const Point2& a = corners[j];
        const Point2& b = corners[(j + 1) % n];
        if (Cross(a, p) >= 0 && Cross(p, b) > 0) {
          ring.push_back({OnRay(p, a, b), false});
          break;
        }
      }
    }
  }
  std::stable_sort(ring.begin(), ring.end(),
                   [](const BorePoint& a, const BorePoint& b) { return AngleBefore(a.at, b.at); });
  // One point for each direction, a corner before a point on an edge.
  std::vector<BorePoint> kept;
  for (const BorePoint& p : ring) {
    if (!kept.empty() && SameDirection(kept.back().at, p.at)) {
      if (p.corner && !kept.back().corner) kept.back() = p;
      continue;
    }
    kept.push_back(p);
  }
  while (kept.size() > 1 && SameDirection(kept.back().at, kept.front().at)) {
    if (kept.back().corner && !kept.front().corner) kept.front() = kept.back();
    kept.pop_back();
  }
  return kept;
}

// Splits triangle t, whose edge a-b gets the points `inserted` (in order from a to
// b), into a fan from its third corner.
void SplitWall(std::vector<Triangle>& triangles, std::size_t t, uint32_t a, uint32_t b,
               std::vector<uint32_t> inserted) {
  const Triangle tri = triangles[t];
  std::size_t e = 0;
  while (!((tri[e] == a && tri[(e + 1) % 3] == b) || (tri[e] == b && tri[(e + 1) % 3] == a))) ++e;
  if (tri[e] == b) std::reverse(inserted.begin(), inserted.end());
  std::vector<uint32_t> chain{tri[e]};
  chain.insert(chain.end(), inserted.begin(), inserted.end());
  chain.push_back(tri[(e + 1) % 3]);
  const uint32_t apex = tri[(e + 2) % 3];
  triangles[t] = {chain[0], chain[1], apex};
  for (std::size_t k = 1; k + 1 < chain.size(); ++k)
    triangles.push_back({chain[k], chain[k + 1], apex});
}

// Whether a, b, c turn counter-clockwise by more than kLeastTurn (radians at a).
bool TurnsOn(const Point2& a, const Point2& b, const Point2& c) {
  const Point2 ab{b.x - a.x, b.y - a.y}, ac{c.x - a.x, c.y - a.y};
  return Cross(ab, ac) > kLeastTurn * std::sqrt(Dot(ab, ab) * Dot(ac, ac));
}

// Fills the annulus of one face between its outer edge and the bore ring (whose
// vertices at this face's height are `ring`): each bore point joined to a partner on
// the outer edge, and each stretch between two partners fanned from the first bore
// point. With `snap` the partner is the outer corner nearest in angle and the edge is
// left as it is; otherwise the partner is where the bore point's ray meets the edge,
// a new point that splits the side wall's triangle there. Returns whether every
// triangle turns the face's way by more than kLeastTurn: then, every one turning
// alike and the two edges going round once, they cover the annulus once. The rays
// always make convex quads between two rays, so only a snapped fill can fail.
bool FillFace(const Face& face, const std::vector<BorePoint>& bore,
              const std::vector<uint32_t>& ring, bool snap, std::vector<Vertex>& vertices,
              std::vector<Triangle>& triangles, std::vector<Triangle>& wallTriangles) {
  const std::size_t n = face.loop.size();
  // The outer chain: the loop's corners with the new points in angular order, and for
  // each bore point the chain's index of its partner.
  std::vector<uint32_t> chain;
  std::vector<std::size_t> partner(bore.size());
  // Start the walk at the loop corner after the wrap past +X, so both go by angle.
  std::size_t first = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!AngleBefore(Flat(vertices[face.loop[(k + n - 1) % n]]), Flat(vertices[face.loop[k]]))) {
      first = k;
      break;
    }
  }
  // The bore points before the first corner's ray belong to the loop's last edge.
  const Point2 start = Flat(vertices[face.loop[first]]);
  std::size_t skipped = 0;
  while (skipped < bore.size() && AngleBefore(bore[skipped].at, start) &&
         !SameDirection(bore[skipped].at, start)) {
    ++skipped;
  }
  std::size_t taken = 0;
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t k = (first + step) % n;
    const uint32_t oa = face.loop[k], ob = face.loop[(k + 1) % n];
    const Point2 pa = Flat(vertices[oa]), pb = Flat(vertices[ob]);
    chain.push_back(oa);
    std::vector<uint32_t> inserted;
    // The bore points from pa's ray up to (not including) pb's; the last edge takes
    // all that are left.
    for (; taken < bore.size(); ++taken) {
      const std::size_t b = (skipped + taken) % bore.size();
      const Point2 q = bore[b].at;
      if (SameDirection(q, pb) || (step + 1 < n && AngleBefore(pb, q))) break;
      if (SameDirection(q, pa)) {
        partner[b] = chain.size() - 1;
        continue;
      }
      if (snap) {
        // The nearer in angle: the larger cosine, q's length common to both.
        const bool nearerB =
            Dot(q, pb) / std::sqrt(Dot(pb, pb)) > Dot(q, pa) / std::sqrt(Dot(pa, pa));
        partner[b] = nearerB ? (step + 1 < n ? chain.size() : 0) : chain.size() - 1;
        continue;
      }
      const Point2 x = OnRay(q, pa, pb);
      vertices.push_back({x.x, x.y, face.z});
      inserted.push_back(static_cast<uint32_t>(vertices.size() - 1));
      chain.push_back(inserted.back());
      partner[b] = chain.size() - 1;
    }
    if (!inserted.empty()) SplitWall(wallTriangles, face.wall[k], oa, ob, inserted);
  }
  const std::size_t m = chain.size();
  bool turning = true;
  const auto add = [&](uint32_t p, uint32_t q, uint32_t r) {
    turning = turning && TurnsOn(Flat(vertices[p]), Flat(vertices[q]), Flat(vertices[r]));
    triangles.push_back(face.facesUp ? Triangle{p, q, r} : Triangle{p, r, q});
  };
  for (std::size_t k = 0; k < bore.size(); ++k) {
    const std::size_t next = (k + 1) % bore.size();
    std::size_t c = partner[k];
    const std::size_t end = partner[next];
    while (c != end) {
      add(ring[k], chain[c], chain[(c + 1) % m]);
      c = (c + 1) % m;
    }
    add(ring[k], chain[end], ring[next]);
  }
  return turning;
}

// The bore's points at both heights after `base` in `vertices`: `low` and `high` their
// indices.
void AddRing(const std::vector<BorePoint>& bore, double low, double high,
             std::vector<Vertex>& vertices, std::vector<uint32_t>& ringLow,
             std::vector<uint32_t>& ringHigh) {
  ringLow.clear();
  ringHigh.clear();
  for (const BorePoint& p : bore) {
    vertices.push_back({p.at.x, p.at.y, low});
    ringLow.push_back(static_cast<uint32_t>(vertices.size() - 1));
    vertices.push_back({p.at.x, p.at.y, high});
    ringHigh.push_back(static_cast<uint32_t>(vertices.size() - 1));
  }
}

}  // namespace

std::optional<Mesh> BoredMesh(const Mesh& disc, const BoreShape& shape, double radial,
                              std::string& error) {
  if (disc.vertices.empty() || !(radial > 0)) {
    error = "a bore needs a disc";
    return std::nullopt;
  }
  double low = disc.vertices[0].z, high = low;
  for (const Vertex& v : disc.vertices) {
    low = std::min(low, v.z);
    high = std::max(high, v.z);
  }
  std::vector<bool> inFace(disc.triangles.size(), false);
  std::vector<Face> faces(2);
  if (!(high > low) || !FindFace(disc, low, false, inFace, faces[0]) ||
      !FindFace(disc, high, true, inFace, faces[1])) {
    error = "a bore needs end faces that go round the axis, and this wheel's rows do not close";
    return std::nullopt;
  }
  OutlineLoop corners = BorePolygon(shape);
  double reach = 0;
  for (Point2& c : corners) {
    reach = std::max(reach, std::hypot(c.x, c.y));
    c = {c.x / radial, c.y / radial};
  }
  // The nearest the wheel's surface other than its end faces comes to the axis, seen
  // along it: the root circle, or the twisted teeth's flanks where they cut inside it.
  double root2 = INFINITY;
  for (std::size_t t = 0; t < disc.triangles.size(); ++t) {
    if (!inFace[t]) root2 = std::min(root2, DistanceToAxis2(disc, disc.triangles[t]));
  }
  double root = std::sqrt(root2);
  root *= radial;
  if (!(root - reach >= kBoreLeastWall)) {
    const std::string least = BoreMillimetres(kBoreLeastWall) + " mm of wall";
    const std::string circle = "the root circle (" + BoreMillimetres(2 * root) + " mm across)";
    error = "the bore reaches " + BoreMillimetres(reach) + " mm from the axis, " +
            (reach < root ? "which leaves " + BoreMillimetres(root - reach) + " mm of wall to "
                          : "beyond ") +
            circle + "; a bore leaves at least " + least;
    return std::nullopt;
  }

  Mesh out;
  out.vertices = disc.vertices;
  std::vector<Triangle> wall;
  for (std::size_t t = 0; t < disc.triangles.size(); ++t) {
    if (!inFace[t]) wall.push_back(disc.triangles[t]);
  }
  // FindFace named wall triangles by their index in the disc; renumber them.
  std::vector<std::size_t> wallIndex(disc.triangles.size(), 0);
  for (std::size_t t = 0, w = 0; t < disc.triangles.size(); ++t) {
    if (!inFace[t]) wallIndex[t] = w++;
  }
  for (Face& face : faces) {
    for (std::size_t& t : face.wall) t = wallIndex[t];
  }

  // First the bore's corners alone, each joined to its nearest outer corner: the
  // fewest triangles, and the side walls as they are. Where a triangle would not turn
  // the face's way (a corner far from every row's ray, a tooth gap close by), the rays
  // of every row's corner instead.
  std::vector<BorePoint> bore = BoreRing(corners, disc, faces, false);
  std::vector<uint32_t> ringLow, ringHigh;
  std::vector<Triangle> caps;
  const std::size_t base = out.vertices.size();
  AddRing(bore, low, high, out.vertices, ringLow, ringHigh);
  const bool snapped = FillFace(faces[0], bore, ringLow, true, out.vertices, caps, wall) &&
                       FillFace(faces[1], bore, ringHigh, true, out.vertices, caps, wall);
  if (!snapped) {
    caps.clear();
    out.vertices.resize(base);
    bore = BoreRing(corners, disc, faces, true);
    AddRing(bore, low, high, out.vertices, ringLow, ringHigh);
    FillFace(faces[0], bore, ringLow, false, out.vertices, caps, wall);
    FillFace(faces[1], bore, ringHigh, false, out.vertices, caps, wall);
  }
  // The bore's wall, facing the axis.
  for (std::size_t k = 0; k < bore.size(); ++k) {
    const std::size_t next = (k + 1) % bore.size();
    caps.push_back({ringLow[k], ringHigh[next], ringLow[next]});
    caps.push_back({ringLow[k], ringHigh[k], ringHigh[next]});
  }
  wall.insert(wall.end(), caps.begin(), caps.end());

  // Only the vertices still used, in their order.
  std::vector<uint32_t> renumber(out.vertices.size(), UINT32_MAX);
  for (const Triangle& t : wall) {
    for (const uint32_t v : t) renumber[v] = 0;
  }
  std::vector<Vertex> used;
  for (std::size_t v = 0; v < out.vertices.size(); ++v) {
    if (renumber[v] == UINT32_MAX) continue;
    renumber[v] = static_cast<uint32_t>(used.size());
    used.push_back(out.vertices[v]);
  }
  out.vertices = std::move(used);
  for (Triangle& t : wall) {
    for (uint32_t& v : t) v = renumber[v];
  }
  out.triangles = std::move(wall);
  return out;
}

std::optional<Mesh> BoredWheel(int32_t type, const Grid& grid, const Mesh& wheel,
                               const BoreShape& shape, double radial, std::string& error) {
  // A ring's bore is the nearest its points come to the axis.
  double nearest = INFINITY;
  for (const GridPoint& p : grid.points) nearest = std::min(nearest, std::hypot(p.x, p.y));
  if (grid.points.empty()) nearest = 0;
  if (const auto refusal = BoreTypeRefusal(type, 2 * nearest * radial)) {
    error = *refusal;
    return std::nullopt;
  }
  return BoredMesh(wheel, shape, radial, error);
}

Outline BoredOutline(Outline outline, const BoreShape& shape, double radial) {
  const OutlineLoop corners = BorePolygon(shape);
  outline.inner.clear();
  for (auto c = corners.rbegin(); c != corners.rend(); ++c) {
    outline.inner.push_back({c->x / radial, c->y / radial});
  }
  return outline;
}

}  // namespace torvik::mesh
