#include "parts/meshing.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generator/sine_cosine.h"
#include "parts/cores.h"
#include "parts/placement.h"

namespace torvik::parts {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// What each part of the missed-motion bound may cost, as a share of the tooth depth;
// the lattice grows until it does, within kMaxCells.
constexpr double kPoseShare = 0.015;
constexpr double kHeightShare = 0.015;
constexpr int32_t kMinPoses = 16;
constexpr int32_t kMaxPoses = 384;
constexpr int32_t kMaxHeights = 48;
constexpr int32_t kMaxCells = 2560;
// The phase search: a coarse lattice, then a golden-section search around the phase
// at which a tip faces a gap.
constexpr int32_t kSearchPoses = 12;
constexpr int32_t kSearchHeights = 6;
constexpr int kPhaseSteps = 12;
// Steps of the search for the centre distance between first contact and a clear one.
constexpr int kDistanceSteps = 5;
// The gap demanded above the bound, and the rounding allowance per millimetre of size.
constexpr double kGapFactor = 1.05;
constexpr double kRounding = 1e-9;

// A length from its sides with one rounding more than the C library's hypot, but the
// same bits in every build (the sizes here are far from overflow).
double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

struct Point {
  double x;
  double y;
};

using Loop = std::vector<Point>;  // counter-clockwise, its first point not repeated

struct Segment {
  Point a;
  Point b;
};

struct Box {
  double lowX;
  double lowY;
  double highX;
  double highY;
};

Box BoxOf(const Segment& s) {
  return {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x),
          std::max(s.a.y, s.b.y)};
}

// How far apart two boxes are along the axis that separates them most (0 when they
// overlap): never more than the distance of what they hold.
double BoxGap(const Box& p, const Box& q) {
  return std::max({p.lowX - q.highX, q.lowX - p.highX, p.lowY - q.highY, q.lowY - p.highY, 0.0});
}

double SignedArea(const Loop& loop) {
  double sum = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const Point& p = loop[k];
    const Point& q = loop[(k + 1) % loop.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum / 2;
}

// A mesh ready to be cut across its axis many times: the triangles that are not
// level, each with the numbers of its three edges (edge k from corner k to k + 1).
struct Sliceable {
  const mesh::Mesh* mesh = nullptr;
  std::vector<mesh::Triangle> triangles;
  std::vector<std::array<uint32_t, 3>> edgesOf;
  std::size_t edgeCount = 0;
};

Sliceable SliceableOf(const mesh::Mesh& mesh) {
  Sliceable out;
  out.mesh = &mesh;
  std::vector<std::pair<uint64_t, std::size_t>> keys;  // (edge key, 3 x triangle + side)
  for (const mesh::Triangle& t : mesh.triangles) {
    const double z0 = mesh.vertices[t[0]].z;
    if (mesh.vertices[t[1]].z == z0 && mesh.vertices[t[2]].z == z0) continue;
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

// The outer outline of the closed mesh's section at height h: the loop of the
// points where edges cross the height (a vertex at h counts as above it, so every
// crossing edge has one end below), the largest of the loops by area.
Loop OuterSection(const Sliceable& sliceable, double h) {
  const mesh::Mesh& mesh = *sliceable.mesh;
  std::vector<int64_t> crossingOf(sliceable.edgeCount, -1);
  std::vector<Point> points;
  std::vector<std::array<int64_t, 2>> links;
  const auto crossing = [&](uint32_t edge, uint32_t below, uint32_t above) {
    if (crossingOf[edge] < 0) {
      crossingOf[edge] = static_cast<int64_t>(points.size());
      const mesh::Vertex& a = mesh.vertices[below];
      const mesh::Vertex& b = mesh.vertices[above];
      const double t = (h - a.z) / (b.z - a.z);
      points.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      links.push_back({-1, -1});
    }
    return crossingOf[edge];
  };
  const auto link = [&](int64_t from, int64_t to) {
    auto& slots = links[static_cast<std::size_t>(from)];
    (slots[0] < 0 ? slots[0] : slots[1]) = to;
  };
  for (std::size_t n = 0; n < sliceable.triangles.size(); ++n) {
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
  Loop best;
  double bestArea = 0;
  std::vector<bool> visited(points.size(), false);
  for (std::size_t start = 0; start < points.size(); ++start) {
    if (visited[start]) continue;
    Loop loop;
    int64_t previous = -1;
    auto here = static_cast<int64_t>(start);
    while (here >= 0 && !visited[static_cast<std::size_t>(here)]) {
      visited[static_cast<std::size_t>(here)] = true;
      loop.push_back(points[static_cast<std::size_t>(here)]);
      const auto& slots = links[static_cast<std::size_t>(here)];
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

double LargestRadius(const mesh::Mesh& mesh) {
  double largest = 0;
  for (const mesh::Vertex& v : mesh.vertices) largest = std::max(largest, Hypot(v.x, v.y));
  return largest;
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
      const mesh::Vertex& p = mesh.vertices[opposite[first].second];
      const mesh::Vertex& q = mesh.vertices[opposite[first + 1].second];
      const bool pLow = p.z == a.z && q.z == b.z;
      const bool qLow = q.z == a.z && p.z == b.z;
      if (pLow || qLow) {
        const mesh::Vertex& c = pLow ? p : q;
        const mesh::Vertex& d = pLow ? q : p;
        const double sides = std::max(EdgeSpeed(a, d, rate), EdgeSpeed(c, b, rate));
        // Only an edge faster than both its sides is taken across (so never two
        // neighbours on an outline: each would have to be the faster).
        if (speed > sides) {
          const double w = Hypot(a.x + b.x - c.x - d.x, a.y + b.y - c.y - d.y);
          speed = std::min(speed, sides + w / (b.z - a.z) + std::fabs(rate) * w / 4);
        }
      }
    }
    fastest = std::max(fastest, speed);
    first = end;
  }
  return fastest;
}

// The farthest a mate point near the first wheel lies from the pitch point Q: the
// corners of the lens of the circles of radius r1 about the first's axis and r2 about
// the mate's, C apart; never more than |Q| + r1.
double LensReach(double centreDistance, double r1, double r2, double firstShare) {
  const double q = centreDistance * firstShare;
  const double far = q + r1;
  const double x = (centreDistance * centreDistance + r1 * r1 - r2 * r2) / (2 * centreDistance);
  const double h2 = r1 * r1 - x * x;
  if (!(h2 > 0) || x < 0 || x > centreDistance) return far;
  const double corner = Hypot(x - q, std::sqrt(h2));
  return std::min(far, std::max({corner, std::fabs(r1 - q), std::fabs(q - (centreDistance - r2))}));
}

// Where the line at height y crosses the segment, if it does (half-open in y, so that
// a corner on the line counts once).
bool CrossingX(const Segment& s, double y, double& x) {
  if ((s.a.y <= y) == (s.b.y <= y)) return false;
  x = s.a.x + (y - s.a.y) / (s.b.y - s.a.y) * (s.b.x - s.a.x);
  return true;
}

// A cell's edges of one wheel, sorted by the low ends of their boxes in y, so that
// those meeting a band of heights in y are found without looking at the rest.
struct SortedEdges {
  std::vector<Segment> edges;
  std::vector<Box> boxes;
  std::vector<double> lows;
  double tallest = 0;                                 // the largest box height in y
  std::vector<std::pair<double, std::size_t>> order;  // scratch, kept from cell to cell
};

void Sort(const std::vector<Segment>& edges, SortedEdges& out) {
  out.order.clear();
  for (std::size_t k = 0; k < edges.size(); ++k) {
    out.order.emplace_back(std::min(edges[k].a.y, edges[k].b.y), k);
  }
  std::sort(out.order.begin(), out.order.end());
  out.edges.clear();
  out.boxes.clear();
  out.lows.clear();
  out.tallest = 0;
  for (const auto& [low, k] : out.order) {
    out.edges.push_back(edges[k]);
    out.boxes.push_back(BoxOf(edges[k]));
    out.lows.push_back(low);
    out.tallest = std::max(out.tallest, out.boxes.back().highY - low);
  }
}

// Calls visit(k) for every edge whose box meets [low, high] in y.
template <typename Visit>
void EdgesMeeting(const SortedEdges& sorted, double low, double high, Visit visit) {
  auto k = static_cast<std::size_t>(
      std::lower_bound(sorted.lows.begin(), sorted.lows.end(), low - sorted.tallest) -
      sorted.lows.begin());
  for (; k < sorted.lows.size() && sorted.lows[k] <= high; ++k) {
    if (sorted.boxes[k].highY >= low) visit(k);
  }
}

// The centre distance below which the mate outline (about its own axis, `mate`)
// first touches the first's (`first`) as it comes in along X: the largest distance at
// which a corner of one meets an edge of the other.
double ContactDistance(const SortedEdges& first, const SortedEdges& mate) {
  double contact = -kInfinity;
  for (const Segment& corner : first.edges) {
    double nearest = kInfinity;
    EdgesMeeting(mate, corner.a.y, corner.a.y, [&](std::size_t k) {
      double x;
      if (CrossingX(mate.edges[k], corner.a.y, x)) nearest = std::min(nearest, x);
    });
    if (nearest < kInfinity) contact = std::max(contact, corner.a.x - nearest);
  }
  for (const Segment& corner : mate.edges) {
    double farthest = -kInfinity;
    EdgesMeeting(first, corner.a.y, corner.a.y, [&](std::size_t k) {
      double x;
      if (CrossingX(first.edges[k], corner.a.y, x)) farthest = std::max(farthest, x);
    });
    if (farthest > -kInfinity) contact = std::max(contact, farthest - corner.a.x);
  }
  return contact;
}

double Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double PointSegmentDistance2(const Point& p, const Segment& s) {
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (s.a.x + t * dx);
  const double ey = p.y - (s.a.y + t * dy);
  return ex * ex + ey * ey;
}

// The distance of two segments in doubles: 0 when they cross.
double SegmentDistance(const Segment& s, const Segment& t) {
  const double d1 = Cross(s.a, s.b, t.a);
  const double d2 = Cross(s.a, s.b, t.b);
  const double d3 = Cross(t.a, t.b, s.a);
  const double d4 = Cross(t.a, t.b, s.b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return 0;
  }
  return std::sqrt(std::min({PointSegmentDistance2(s.a, t), PointSegmentDistance2(s.b, t),
                             PointSegmentDistance2(t.a, s), PointSegmentDistance2(t.b, s)}));
}

// A section's outline with what picks its edges fast: each corner's angle about the
// axis, in [0, 2 pi) and increasing along the loop (the loop starts at the smallest),
// and each edge's farther end from the axis. A loop whose angles do not increase (not
// star-shaped about the axis) is looked at whole.
struct Outline {
  Loop loop;
  std::vector<double> angles;
  std::vector<double> reach;  // of the edge from corner k to corner k + 1
  double widest = 0;          // the largest angle an edge spans
  bool sorted = false;
};

Outline OutlineOf(Loop loop) {
  Outline outline;
  if (loop.empty()) return outline;
  const auto angle = [](const Point& p) {
    const double a = std::atan2(p.y, p.x);
    return a < 0 ? a + kTurn : a;
  };
  std::size_t start = 0;
  for (std::size_t k = 1; k < loop.size(); ++k) {
    if (angle(loop[k]) < angle(loop[start])) start = k;
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(start), loop.end());
  outline.sorted = true;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const Point& p = loop[k];
    const Point& q = loop[(k + 1) % loop.size()];
    outline.angles.push_back(angle(p));
    outline.reach.push_back(std::max(Hypot(p.x, p.y), Hypot(q.x, q.y)));
    double span = angle(q) - angle(p);
    if (k + 1 == loop.size()) span += kTurn;
    if (!(span >= 0 && span < std::numbers::pi)) outline.sorted = false;
    outline.widest = std::max(outline.widest, span);
    if (k > 0 && outline.angles[k] < outline.angles[k - 1]) outline.sorted = false;
  }
  outline.loop = std::move(loop);
  return outline;
}

// What a thread reuses from cell to cell.
struct Scratch {
  std::vector<Segment> first;
  std::vector<Segment> mate;
  SortedEdges firstSorted;
  SortedEdges mateSorted;
};

// The sections and the lattice they are checked on.
struct Lattice {
  std::vector<double> heights;
  std::vector<Outline> first;  // the first's outline at each height
  std::vector<Outline> mate;   // the mate's, about its own axis, not turned
  int32_t poses = 0;
  double pitch = 0;  // the first's, radians
  double ratio = 0;
  double firstReach = 0;  // the largest radius of each mesh, mm
  double mateReach = 0;
  double heightBound = 0;                   // mm: what the heights can miss, both wheels
  Cores* cores = nullptr;                   // what the passes over the cells are spread over
  std::vector<Scratch>* scratch = nullptr;  // each worker's, kept from cell to cell
};

// The edges of `outline` that may come within view: those that reach at least
// `fromRadius` from its axis and whose angles meet [centre - half, centre + half],
// turned by `turn` and moved by `offsetX`.
void ViewedEdges(const Outline& outline, double turn, double offsetX, double centre, double half,
                 double fromRadius, std::vector<Segment>& out) {
  out.clear();
  const SineCosine turned = SinCos(turn);
  const double c = turned.cosine;
  const double s = turned.sine;
  const auto take = [&](std::size_t k) {
    if (outline.reach[k] < fromRadius) return;
    const Point& p = outline.loop[k];
    const Point& q = outline.loop[(k + 1) % outline.loop.size()];
    out.push_back({{c * p.x - s * p.y + offsetX, s * p.x + c * p.y},
                   {c * q.x - s * q.y + offsetX, s * q.x + c * q.y}});
  };
  const std::size_t n = outline.loop.size();
  if (!outline.sorted || half >= std::numbers::pi / 2) {
    for (std::size_t k = 0; k < n; ++k) take(k);
    return;
  }
  // In the outline's own angles, from an edge's start a widest span before the view.
  double low = std::fmod(centre - half - turn - outline.widest, kTurn);
  if (low < 0) low += kTurn;
  const double length = 2 * half + outline.widest;
  const auto from = [&](double a) {
    return static_cast<std::size_t>(
        std::lower_bound(outline.angles.begin(), outline.angles.end(), a) - outline.angles.begin());
  };
  const auto to = [&](double a) {
    return static_cast<std::size_t>(
        std::upper_bound(outline.angles.begin(), outline.angles.end(), a) - outline.angles.begin());
  };
  if (low + length < kTurn) {
    for (std::size_t k = from(low); k < to(low + length); ++k) take(k);
  } else {
    for (std::size_t k = from(low); k < n; ++k) take(k);
    for (std::size_t k = 0; k < to(low + length - kTurn); ++k) take(k);
  }
}

// What of a cell the two wheels may show each other at a centre distance: a wheel's
// points within the other's circle grown by `reach` (radius r2, its axis C away) lie
// at radii from C - r2 to the wheel's own reach r1, and at angles from the line of
// centres no wider than those where cos a = (r^2 + C^2 - r2^2) / (2 r C) is least
// over those radii: at r1, or at the tangent radius sqrt(C^2 - r2^2) when nearer.
struct View {
  double firstHalf;
  double mateHalf;
  double firstFrom;
  double mateFrom;
};

double ViewHalf(double ownReach, double otherCircle, double centreDistance) {
  const double tangent2 = centreDistance * centreDistance - otherCircle * otherCircle;
  if (!(tangent2 > 0)) return std::numbers::pi;
  const double r = std::min(ownReach, std::sqrt(tangent2));
  const double cosine = (r * r + tangent2) / (2 * r * centreDistance);
  if (!(cosine > -1 && cosine < 1)) return cosine >= 1 ? 1e-12 : std::numbers::pi;
  return std::acos(cosine) * (1 + 1e-9) + 1e-12;
}

View ViewAt(const Lattice& lattice, double centreDistance, double reach) {
  return {ViewHalf(lattice.firstReach, lattice.mateReach + reach, centreDistance),
          ViewHalf(lattice.mateReach, lattice.firstReach + reach, centreDistance),
          centreDistance - lattice.mateReach - reach, centreDistance - lattice.firstReach - reach};
}

// Keeps the edges of `edges` whose boxes come within `reach` of the box of `others`.
void NearBoxOf(std::vector<Segment>& edges, const std::vector<Segment>& others, double reach) {
  if (others.empty()) {
    edges.clear();
    return;
  }
  Box all = BoxOf(others.front());
  for (const Segment& s : others) {
    const Box b = BoxOf(s);
    all = {std::min(all.lowX, b.lowX), std::min(all.lowY, b.lowY), std::max(all.highX, b.highX),
           std::max(all.highY, b.highY)};
  }
  std::erase_if(edges, [&](const Segment& s) { return BoxGap(BoxOf(s), all) > reach; });
}

// One cell's edges in view: the first turned to its pose, the mate turned and
// standing at `offsetX` (the centre distance, or 0 to look at it about its axis).
void CellEdges(const Lattice& lattice, const View& view, std::size_t height, int32_t pose,
               double phase, double offsetX, std::vector<Segment>& first,
               std::vector<Segment>& mate) {
  const double angle = lattice.pitch * pose / lattice.poses;
  ViewedEdges(lattice.first[height], angle, 0, 0, view.firstHalf, view.firstFrom, first);
  ViewedEdges(lattice.mate[height], phase - lattice.ratio * angle, offsetX, std::numbers::pi,
              view.mateHalf, view.mateFrom, mate);
}

struct CellIndex {
  std::size_t height;
  int32_t pose;
};

// Cells take a few microseconds each: a thread takes no fewer than these at a time.
constexpr std::size_t kCellsPerPiece = 16;
// A lattice gets another thread for every so many cells.
constexpr std::size_t kCellsPerCore = 400;

// The largest contact distance over the cells of every `poseStep`-th pose and
// `heightStep`-th height, looking at what the wheels can show each other from
// `nearest` apart on.
double WorstContact(const Lattice& lattice, double phase, double nearest, int32_t poseStep,
                    std::size_t heightStep) {
  const View view = ViewAt(lattice, nearest, 0);
  std::vector<CellIndex> cells;
  for (std::size_t h = 0; h < lattice.heights.size(); h += heightStep) {
    for (int32_t pose = 0; pose < lattice.poses; pose += poseStep) cells.push_back({h, pose});
  }
  std::vector<double> contacts(cells.size());
  lattice.cores->Split(cells.size(), kCellsPerPiece,
                       [&](std::size_t begin, std::size_t end, std::size_t worker) {
                         Scratch& scratch = (*lattice.scratch)[worker];
                         for (std::size_t k = begin; k < end; ++k) {
                           CellEdges(lattice, view, cells[k].height, cells[k].pose, phase, 0,
                                     scratch.first, scratch.mate);
                           Sort(scratch.first, scratch.firstSorted);
                           Sort(scratch.mate, scratch.mateSorted);
                           contacts[k] = ContactDistance(scratch.firstSorted, scratch.mateSorted);
                         }
                       });
  double worst = -kInfinity;
  for (const double contact : contacts) worst = std::max(worst, contact);
  return worst;
}

std::vector<CellIndex> EveryCell(const Lattice& lattice) {
  std::vector<CellIndex> cells;
  for (std::size_t h = 0; h < lattice.heights.size(); ++h) {
    for (int32_t pose = 0; pose < lattice.poses; ++pose) cells.push_back({h, pose});
  }
  return cells;
}

// A cell's edges with the mate at `centreDistance`: in `scratch.first` the first's
// that come within `reach` of the box of the mate's, and the mate's sorted.
const SortedEdges& EdgesNear(const Lattice& lattice, const View& view, const CellIndex& cell,
                             double phase, double centreDistance, double reach, Scratch& scratch) {
  CellEdges(lattice, view, cell.height, cell.pose, phase, centreDistance, scratch.first,
            scratch.mate);
  NearBoxOf(scratch.first, scratch.mate, reach);
  Sort(scratch.mate, scratch.mateSorted);
  return scratch.mateSorted;
}

// The gap between the outlines of each of `cells`, looking no farther than `reach`
// (what a cell gets when nothing is nearer).
std::vector<double> CellGaps(const Lattice& lattice, const std::vector<CellIndex>& cells,
                             double phase, double centreDistance, double reach) {
  const View view = ViewAt(lattice, centreDistance, reach);
  std::vector<double> gaps(cells.size());
  lattice.cores->Split(
      cells.size(), kCellsPerPiece, [&](std::size_t begin, std::size_t end, std::size_t worker) {
        Scratch& scratch = (*lattice.scratch)[worker];
        for (std::size_t k = begin; k < end; ++k) {
          const SortedEdges& mate =
              EdgesNear(lattice, view, cells[k], phase, centreDistance, reach, scratch);
          double smallest = reach;
          for (const Segment& s : scratch.first) {
            const Box sb = BoxOf(s);
            EdgesMeeting(mate, sb.lowY - smallest, sb.highY + smallest, [&](std::size_t m) {
              if (BoxGap(sb, mate.boxes[m]) > smallest) return;
              smallest = std::min(smallest, SegmentDistance(s, mate.edges[m]));
            });
          }
          gaps[k] = smallest;
        }
      });
  return gaps;
}

double SmallestGap(const Lattice& lattice, const std::vector<CellIndex>& cells, double phase,
                   double centreDistance, double reach) {
  const std::vector<double> gaps = CellGaps(lattice, cells, phase, centreDistance, reach);
  return gaps.empty() ? reach : *std::min_element(gaps.begin(), gaps.end());
}

// Whether the outline holds the point on its axis, by CGAL's exact test, with a margin
// beyond any rounding of a turn.
bool HoldsItsAxis(const Loop& loop) {
  std::vector<Kernel::Point_2> corners;
  corners.reserve(loop.size());
  double nearest = kInfinity;
  double farthest = 0;
  for (const Point& p : loop) {
    corners.emplace_back(p.x, p.y);
    farthest = std::max(farthest, Hypot(p.x, p.y));
  }
  for (std::size_t k = 0; k < loop.size(); ++k) {
    nearest =
        std::min(nearest, PointSegmentDistance2({0, 0}, {loop[k], loop[(k + 1) % loop.size()]}));
  }
  return std::sqrt(nearest) > 1e3 * kRounding * farthest &&
         CGAL::bounded_side_2(corners.begin(), corners.end(), Kernel::Point_2(0, 0), Kernel()) ==
             CGAL::ON_BOUNDED_SIDE;
}

// Whether the two segments lie farther apart than sqrt(squared), by CGAL's exact
// predicates: two segments that do not meet are as far apart as the nearest of their
// ends from the other segment. Asked as one question of both segments, CGAL compares
// the ends' distances with each other, which its fast arithmetic cannot decide for
// nearly parallel edges (a tip facing a root), and it falls back to exact rationals;
// each of these questions only compares with the bound.
bool FartherThan(const Segment& s, const Segment& t, double squared) {
  const Kernel::Point_2 sa(s.a.x, s.a.y), sb(s.b.x, s.b.y), ta(t.a.x, t.a.y), tb(t.b.x, t.b.y);
  const Kernel::Segment_2 exactS(sa, sb), exactT(ta, tb);
  const Kernel::Compare_squared_distance_2 compare;
  return compare(sa, exactT, squared) == CGAL::LARGER &&
         compare(sb, exactT, squared) == CGAL::LARGER &&
         compare(ta, exactS, squared) == CGAL::LARGER &&
         compare(tb, exactS, squared) == CGAL::LARGER && !CGAL::do_intersect(exactS, exactT);
}

// Whether every cell's outlines keep more than `bound` apart, by CGAL's exact
// predicates on the cell's doubles: no pair of edges within the bound. The edges out
// of view (beyond the cones that hold the other wheel's circle grown by the bound, or
// never as far from their axis as the other wheel comes) and the pairs whose boxes
// lie farther apart than the bound are so without a test. Neither outline can hold
// the other: each holds its own axis (checked once per height with CGAL's exact
// point-in-polygon test, which turning by a cell's pose cannot change: the axis lies
// far farther inside than the rounding reaches), and each axis lies beyond the other
// wheel's circle.
// `smallest` gets the smallest gap in doubles, looking no farther than `reach`.
bool ProvenClear(const Lattice& lattice, double phase, double centreDistance, double bound,
                 double reach, double& smallest) {
  smallest = reach;
  const double beyond = 1 + 1e-12;  // beyond an ulp of hypot's
  if (!(centreDistance > lattice.firstReach * beyond &&
        centreDistance > lattice.mateReach * beyond)) {
    return false;
  }
  for (std::size_t h = 0; h < lattice.heights.size(); ++h) {
    if (!HoldsItsAxis(lattice.first[h].loop) || !HoldsItsAxis(lattice.mate[h].loop)) return false;
  }
  const double squared = std::nextafter(bound * bound, kInfinity);
  // Boxes and cones are measured in doubles: a little more than the bound keeps every
  // edge and pair the exact test must see.
  const double boxReach = bound * (1 + 1e-9) + kRounding * centreDistance;
  const double looked = std::max(reach, boxReach);
  const View view = ViewAt(lattice, centreDistance, 2 * looked);
  // Each cell's verdict and smallest gap; the cells are taken in order up to the first
  // that is not clear, so a thread stops at its first.
  struct Verdict {
    bool clear = true;
    double smallest = kInfinity;
  };
  const std::vector<CellIndex> cells = EveryCell(lattice);
  std::vector<Verdict> verdicts(cells.size());
  lattice.cores->Split(
      cells.size(), kCellsPerPiece, [&](std::size_t begin, std::size_t end, std::size_t worker) {
        Scratch& scratch = (*lattice.scratch)[worker];
        for (std::size_t k = begin; k < end; ++k) {
          const SortedEdges& mate =
              EdgesNear(lattice, view, cells[k], phase, centreDistance, looked, scratch);
          Verdict& verdict = verdicts[k];
          verdict.smallest = reach;
          for (const Segment& s : scratch.first) {
            const Box sb = BoxOf(s);
            EdgesMeeting(mate, sb.lowY - looked, sb.highY + looked, [&](std::size_t m) {
              const Segment& t = mate.edges[m];
              const double gap = BoxGap(sb, mate.boxes[m]);
              if (gap > looked) return;
              verdict.smallest = std::min(verdict.smallest, SegmentDistance(s, t));
              if (gap > boxReach) return;
              if (!FartherThan(s, t, squared)) verdict.clear = false;
            });
          }
          if (!verdict.clear) return;
        }
      });
  for (const Verdict& verdict : verdicts) {
    smallest = std::min(smallest, verdict.smallest);
    if (!verdict.clear) return false;
  }
  return true;
}

// The phase at which a tip of the mate faces a gap of the first on the line of
// centres: the first's gap is centred 5/8 of a pitch on from its row 0, the mate's
// tips 1/8 of a pitch (mirrored: 1/8 back).
double InterleavingPhase(const PairGeometry& pair, double matePitch) {
  return std::numbers::pi + (pair.mateMirrored ? matePitch / 2 : matePitch / 4);
}

}  // namespace

Meshing FindMeshing(const PairGeometry& pair) {
  Meshing result;
  Lattice lattice;
  lattice.pitch = kTurn / pair.firstTeeth;
  const double matePitch = kTurn / pair.mateTeeth;
  lattice.ratio = static_cast<double>(pair.firstTeeth) / pair.mateTeeth;
  lattice.firstReach = LargestRadius(pair.first);
  lattice.mateReach = LargestRadius(pair.mate);
  const double firstShare =
      static_cast<double>(pair.firstTeeth) / (pair.firstTeeth + pair.mateTeeth);
  const double rounding = kRounding * (lattice.firstReach + lattice.mateReach);

  // The heights: one for the extrusions; for the twisted ones, enough that the
  // sections' own motion costs at most kHeightShare of the depth.
  const double width = pair.top - pair.bottom;
  const double speed = UntwistedSpeed(pair, pair.first, lattice.pitch, 1) +
                       UntwistedSpeed(pair, pair.mate, matePitch, pair.mateMirrored ? -1 : 1);
  int32_t heights = 1;
  if (pair.twist != Twist::kStraight) {
    heights = static_cast<int32_t>(std::ceil(speed * width / (2 * kHeightShare * pair.depth)));
    heights = std::clamp(heights, 4, kMaxHeights);
  }
  // How far the first's circle is grown for rho: beyond what a mate point near it
  // can move between a pose and the nearest checked one (grown below if need be).
  double margin = 0.1 * pair.depth;
  const double estimate = lattice.firstReach + lattice.mateReach - 0.75 * pair.depth;
  const double reachEstimate =
      LensReach(estimate, lattice.firstReach + margin, lattice.mateReach, firstShare);
  // An extrusion has one height, so its poses can be finer for the same work.
  const double poseShare = heights == 1 ? kPoseShare / 4 : kPoseShare;
  int32_t poses = static_cast<int32_t>(std::ceil((1 + lattice.ratio) * reachEstimate *
                                                 lattice.pitch / (2 * poseShare * pair.depth)));
  poses = std::clamp(poses, kMinPoses, kMaxPoses);
  poses = std::min(poses, std::max(kMinPoses, kMaxCells / heights));
  lattice.poses = poses;
  // A pass over few cells is done before another thread would have started: the
  // straight Types' single height needs none.
  Cores cores(std::min<std::size_t>(7, static_cast<std::size_t>(heights * poses) / kCellsPerCore));
  lattice.cores = &cores;
  std::vector<Scratch> scratch(cores.Workers());
  lattice.scratch = &scratch;
  const Sliceable firstSliceable = SliceableOf(pair.first);
  const Sliceable mateSliceable = SliceableOf(pair.mate);
  for (int32_t k = 0; k < heights; ++k) {
    lattice.heights.push_back(pair.twist == Twist::kStraight
                                  ? (pair.bottom + pair.top) / 2
                                  : pair.bottom + (k + 0.5) * width / heights);
  }
  lattice.first.resize(lattice.heights.size());
  lattice.mate.resize(lattice.heights.size());
  cores.Split(2 * lattice.heights.size(), 1, [&](std::size_t begin, std::size_t end, std::size_t) {
    for (std::size_t k = begin; k < end; ++k) {
      const double z = lattice.heights[k / 2];
      if (k % 2 == 0) {
        lattice.first[k / 2] = OutlineOf(OuterSection(firstSliceable, z));
      } else {
        lattice.mate[k / 2] = OutlineOf(OuterSection(mateSliceable, z));
      }
    }
  });
  lattice.heightBound = pair.twist == Twist::kStraight ? 0 : speed * width / heights / 2;

  // The phase: the smallest worst contact on a coarse lattice, by a golden-section
  // search within a quarter of the mate's pitch of the interleaving phase.
  const int32_t poseStep = std::max(1, poses / kSearchPoses);
  const std::size_t heightStep = std::max<std::size_t>(1, lattice.heights.size() / kSearchHeights);
  // No contact is nearer than the first's tips on the mate's roots.
  const double nearest = lattice.firstReach + lattice.mateReach - 2 * pair.depth;
  const auto coarse = [&](double phase) {
    return WorstContact(lattice, phase, nearest, poseStep, heightStep);
  };
  const double golden = (std::sqrt(5.0) - 1) / 2;
  double low = InterleavingPhase(pair, matePitch) - matePitch / 4;
  double high = low + matePitch / 2;
  double a = high - golden * (high - low);
  double b = low + golden * (high - low);
  double atA = coarse(a);
  double atB = coarse(b);
  for (int step = 0; step < kPhaseSteps; ++step) {
    if (atA < atB) {
      high = b;
      b = a;
      atB = atA;
      a = high - golden * (high - low);
      atA = coarse(a);
    } else {
      low = a;
      a = b;
      atA = atB;
      b = low + golden * (high - low);
      atB = coarse(b);
    }
  }
  // One pitch of the mate on is the same mate.
  double phase = std::remainder(atA < atB ? a : b, matePitch);
  if (phase < 0) phase += matePitch;

  // The centre distance: from first contact on the whole lattice outwards until the
  // gap exceeds what the lattice can miss, which is then proven. The mate only moves
  // out from there, so the lens, and rho with it, only shrinks.
  // (No cell's first contact that matters lies nearer than the coarse lattice's.)
  const double contact = WorstContact(lattice, phase, std::min(atA, atB), 1, 1);
  double bound = 0;
  for (int grow = 0; grow < 4; ++grow) {
    const double reach =
        LensReach(contact, lattice.firstReach + margin, lattice.mateReach, firstShare);
    bound =
        (1 + lattice.ratio) * reach * (lattice.pitch / poses) / 2 + lattice.heightBound + rounding;
    if (2 * bound <= margin) break;
    margin = 2 * bound;
  }
  const double wanted = kGapFactor * bound;
  const double searchReach = 2 * wanted;
  const std::vector<CellIndex> every = EveryCell(lattice);
  double inner = contact;
  double outer = contact + 3 * wanted;
  std::vector<double> gaps = CellGaps(lattice, every, phase, outer, searchReach);
  while (*std::min_element(gaps.begin(), gaps.end()) < wanted && outer - contact < pair.depth) {
    inner = outer;
    outer = contact + 2 * (outer - contact);
    gaps = CellGaps(lattice, every, phase, outer, searchReach);
  }
  // Moving the mate changes a gap by no more than the move, so only the cells whose
  // gap at the outer distance is within the interval of the wanted one can decide.
  std::vector<CellIndex> deciding;
  for (std::size_t k = 0; k < every.size(); ++k) {
    if (gaps[k] < wanted + (outer - inner)) deciding.push_back(every[k]);
  }
  // Regula falsi between them (the Illinois way: an end kept twice counts half), as
  // the gap grows about linearly with the distance.
  double innerGap = 0;
  double outerGap = *std::min_element(gaps.begin(), gaps.end());
  int kept = 0;  // > 0: the inner end was kept last, < 0: the outer
  for (int step = 0; step < kDistanceSteps && outer - inner > 0.1 * wanted; ++step) {
    const double t = std::clamp((wanted - innerGap) / (outerGap - innerGap), 0.02, 0.98);
    const double middle = inner + t * (outer - inner);
    const double gap = SmallestGap(lattice, deciding, phase, middle, searchReach);
    if (gap < wanted) {
      inner = middle;
      innerGap = gap;
      if (kept < 0) outerGap = wanted + (outerGap - wanted) / 2;
      kept = -1;
    } else {
      outer = middle;
      outerGap = gap;
      if (kept > 0) innerGap = wanted - (wanted - innerGap) / 2;
      kept = 1;
    }
  }
  double centreDistance = outer;
  double clearance = 0;
  bool proven = 2 * bound <= margin &&
                ProvenClear(lattice, phase, centreDistance, bound, searchReach, clearance);
  for (int retry = 0; !proven && retry < 4; ++retry) {
    centreDistance += bound;
    proven = 2 * bound <= margin &&
             ProvenClear(lattice, phase, centreDistance, bound, searchReach, clearance);
  }

  result.centreDistance = centreDistance;
  result.phase = phase;
  result.ratio = lattice.ratio;
  result.engagement = (pair.firstTip + pair.mateTip - centreDistance) / pair.depth;
  result.clearance = clearance;
  result.missedMotion = bound;
  result.poses = poses;
  result.heights = heights;
  result.proven = proven;
  return result;
}

Meshing MeshPair(const WheelSettings& first, const WheelScale& firstScale, const MatePlan& plan,
                 const mesh::Mesh& firstMesh, const mesh::Mesh& mateMesh) {
  PairGeometry geometry;
  geometry.first = PlacedMesh(firstMesh, {firstScale, false, 0, 0});
  geometry.mate = PlacedMesh(mateMesh, {plan.scale, plan.mirrored, 0, 0});
  geometry.firstTeeth = first.count;
  geometry.mateTeeth = plan.settings.count;
  geometry.twist = TwistOf(first.type);
  geometry.mateMirrored = plan.mirrored;
  geometry.bottom = kModuleBottom * firstScale.axial;
  geometry.middle = kModuleMiddle * firstScale.axial;
  geometry.top = kModuleTop * firstScale.axial;
  geometry.depth = plan.depth;
  geometry.firstTip = plan.firstTip;
  geometry.mateTip = plan.mateTip;
  return FindMeshing(geometry);
}

}  // namespace torvik::parts
