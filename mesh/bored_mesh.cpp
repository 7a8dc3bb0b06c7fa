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
#include <unordered_map>
#include <vector>

#include "mesh/bore.h"

namespace torvik::mesh {
namespace {

using Point2 = OutlinePoint;

// Directions closer than this (radians) are one: a corner of the bore on a row's ray.
constexpr double kSameDirection = 1e-6;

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

double DistanceToAxis(const Point2& a, const Point2& b) {
  const Point2 d{b.x - a.x, b.y - a.y};
  const double length2 = Dot(d, d);
  const double t = length2 > 0 ? std::clamp(-Dot(a, d) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + d.x * t, a.y + d.y * t);
}

// Where the ray from the axis through `direction` leaves the segment a-b.
Point2 OnRay(const Point2& direction, const Point2& a, const Point2& b) {
  const Point2 d{b.x - a.x, b.y - a.y};
  const double s = Cross(a, d) / Cross(direction, d);
  return {direction.x * s, direction.y * s};
}

uint64_t EdgeKey(uint32_t from, uint32_t to) { return (uint64_t{from} << 32) | to; }

// One end face's outer edge, counter-clockwise seen from +Z, and for each of its
// edges loop[k] -> loop[k+1] the side-wall triangle that holds it.
struct Face {
  double z = 0;
  bool facesUp = false;
  std::vector<uint32_t> loop;
  std::vector<std::size_t> wall;
};

// The face in the plane z: false when its triangles' edge is not one loop.
bool FindFace(const Mesh& mesh, double z, bool facesUp, std::vector<bool>& inFace, Face& face) {
  face = {z, facesUp, {}, {}};
  const auto at = [&](uint32_t v) { return mesh.vertices[v].z == z; };
  std::unordered_map<uint64_t, std::size_t> faceEdges, wallEdges;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const Triangle& tri = mesh.triangles[t];
    const bool flat = at(tri[0]) && at(tri[1]) && at(tri[2]);
    if (flat) inFace[t] = true;
    if (inFace[t] && !flat) continue;  // the other face's
    for (int e = 0; e < 3; ++e) {
      const uint64_t key =
          EdgeKey(tri[static_cast<std::size_t>(e)], tri[static_cast<std::size_t>((e + 1) % 3)]);
      (flat ? faceEdges : wallEdges)[key] = t;
    }
  }
  std::unordered_map<uint32_t, uint32_t> next;
  for (const auto& [key, t] : faceEdges) {
    const uint32_t from = static_cast<uint32_t>(key >> 32), to = static_cast<uint32_t>(key);
    if (faceEdges.count(EdgeKey(to, from)) != 0) continue;
    if (!next.emplace(from, to).second) return false;
  }
  if (next.size() < 3) return false;
  const uint32_t start = next.begin()->first;
  uint32_t here = start;
  do {
    face.loop.push_back(here);
    const auto step = next.find(here);
    if (step == next.end() || face.loop.size() > next.size()) return false;
    here = step->second;
  } while (here != start);
  if (face.loop.size() != next.size()) return false;
  // A face seen from +Z turns counter-clockwise when it faces up, clockwise when down.
  if (!facesUp) std::reverse(face.loop.begin(), face.loop.end());
  const std::size_t n = face.loop.size();
  int wraps = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const uint32_t a = face.loop[k], b = face.loop[(k + 1) % n];
    const Point2 pa = Flat(mesh.vertices[a]), pb = Flat(mesh.vertices[b]);
    if (!(Cross(pa, pb) > 0)) return false;  // each step turns on, less than half a turn
    if (AngleBefore(pb, pa)) ++wraps;
    const auto wall = wallEdges.find(EdgeKey(a, b));
    const auto wallBack = wallEdges.find(EdgeKey(b, a));
    if (wall == wallEdges.end() && wallBack == wallEdges.end()) return false;
    face.wall.push_back(wall != wallEdges.end() ? wall->second : wallBack->second);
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
                                const std::vector<Face>& faces) {
  std::vector<BorePoint> ring;
  for (const Point2& c : corners) ring.push_back({c, true});
  const std::size_t n = corners.size();
  for (const Face& face : faces) {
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

// The annulus of one face between its outer edge and the bore ring (whose vertices
// at this face's height are `ring`), with the points the outer edge gets.
void FillFace(const Face& face, const std::vector<BorePoint>& bore,
              const std::vector<uint32_t>& ring, std::vector<Vertex>& vertices,
              std::vector<Triangle>& triangles, std::vector<Triangle>& wallTriangles) {
  const std::size_t n = face.loop.size();
  // The outer chain: the loop's corners with the new points in angular order, and for
  // each bore point the chain's index of its partner on the same ray.
  std::vector<uint32_t> chain;
  std::vector<std::size_t> partner(bore.size());
  // Start the walk at the loop corner after the wrap past +X, so both go by angle.
  std::size_t first = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (AngleBefore(Flat(vertices[face.loop[(k + n - 1) % n]]), Flat(vertices[face.loop[k]])) ==
        false) {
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
      const Point2 x = OnRay(q, pa, pb);
      vertices.push_back({x.x, x.y, face.z});
      inserted.push_back(static_cast<uint32_t>(vertices.size() - 1));
      chain.push_back(inserted.back());
      partner[b] = chain.size() - 1;
    }
    if (!inserted.empty()) SplitWall(wallTriangles, face.wall[k], oa, ob, inserted);
  }
  const std::size_t m = chain.size();
  const auto add = [&](uint32_t p, uint32_t q, uint32_t r) {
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
  double root = INFINITY;
  for (const Face& face : faces) {
    for (std::size_t k = 0; k < face.loop.size(); ++k) {
      root = std::min(root,
                      DistanceToAxis(Flat(disc.vertices[face.loop[k]]),
                                     Flat(disc.vertices[face.loop[(k + 1) % face.loop.size()]])));
    }
  }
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

  const std::vector<BorePoint> bore = BoreRing(corners, disc, faces);
  std::vector<uint32_t> ringLow, ringHigh;
  for (const BorePoint& p : bore) {
    out.vertices.push_back({p.at.x, p.at.y, low});
    ringLow.push_back(static_cast<uint32_t>(out.vertices.size() - 1));
    out.vertices.push_back({p.at.x, p.at.y, high});
    ringHigh.push_back(static_cast<uint32_t>(out.vertices.size() - 1));
  }
  std::vector<Triangle> caps;
  FillFace(faces[0], bore, ringLow, out.vertices, caps, wall);
  FillFace(faces[1], bore, ringHigh, out.vertices, caps, wall);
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
