// SPDX-License-Identifier: MIT
// The plane of a section, in doubles: points, edges, their boxes and distances, as
// the sections, the search and the proof of the mate all measure them. Inline, since
// the passes over a lattice's cells call them for every pair of edges they look at.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace torvik::parts::meshing {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// How far a rotated and cut double may lie from the exact point, per millimetre of
// size: the sections and turns take a few roundings each, about 1e-16 of the size,
// and this allowance sits far above them yet far below any gap that matters (a
// micrometre per kilometre).
constexpr double kRounding = 1e-9;
// What a cone or a box measured in doubles is widened by, so that it keeps every edge
// an exact test must see: a share of the measure (far beyond the few ulps an acos or
// a sum is off, and too small to let in a measurable number of edges more) ...
constexpr double kMeasureSlack = 1e-9;
// ... and, for an angle, radians on top: a cone of nearly no width still holds the
// edges on its line.
constexpr double kAngleSlack = 1e-12;

// A length from its sides with one rounding more than the C library's hypot, but the
// same bits in every build (the sizes here are far from overflow).
inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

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

inline Box BoxOf(const Segment& s) {
  return {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x),
          std::max(s.a.y, s.b.y)};
}

// How far apart two boxes are along the axis that separates them most (0 when they
// overlap): never more than the distance of what they hold.
inline double BoxGap(const Box& p, const Box& q) {
  return std::max({p.lowX - q.highX, q.lowX - p.highX, p.lowY - q.highY, q.lowY - p.highY, 0.0});
}

inline double Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline double PointSegmentDistance2(const Point& p, const Segment& s) {
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (s.a.x + t * dx);
  const double ey = p.y - (s.a.y + t * dy);
  return ex * ex + ey * ey;
}

// The distance of two segments in doubles: 0 when they cross. An estimate for the
// search and the clearance it reports; the proof asks exact questions instead.
inline double SegmentDistance(const Segment& s, const Segment& t) {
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

// Where the line at height y crosses the segment, if it does (half-open in y, so that
// a corner on the line counts once).
inline bool CrossingX(const Segment& s, double y, double& x) {
  if ((s.a.y <= y) == (s.b.y <= y)) return false;
  x = s.a.x + (y - s.a.y) / (s.b.y - s.a.y) * (s.b.x - s.a.x);
  return true;
}

}  // namespace torvik::parts::meshing
