// SPDX-License-Identifier: MIT
// The offset is Boost.Geometry's buffer (header-only, in every build of ours, the
// page's included), not one of our own: it settles the loops' crossings where a
// wide beam's path folds over itself at a concave corner. Its round joins take as
// many points to the circle as keep every chord within kKerfArcTolerance of the arc.
// What the buffer cannot tell is whether its result still cuts the part; that is
// checked here: as many loops as before, each the offset of its own loop (a bore
// keeps a loop round its own points), and every point of the part within the beam's
// reach of the path but what its concave corners keep from any round beam, so that
// no gap is bridged and left uncut.
#include "mesh/outline_offset.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <charconv>
#include <cmath>
#include <exception>
#include <new>
#include <numbers>
#include <vector>

#include "mesh/outline_layout.h"

namespace torvik::mesh {
namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false>;  // counter-clockwise outer rings, closed
using Polygons = bg::model::multi_polygon<Polygon>;
using Ring = bg::model::ring<Point, false>;
using InnerRing = bg::model::ring<Point, true>;  // an inner loop, clockwise

// How much more of the part than its corners leave a path may leave uncut, in
// millimetres: below what a laser holds. A round beam cannot cut into a concave corner
// of the part; beyond that, material left uncut lies in a gap the path has bridged.
constexpr double kUncutTolerance = 0.01;
constexpr int kFewestArcPoints = 8;
constexpr int kMostArcPoints = 4096;

// Kerfs past this many millimetres read better in six digits and an exponent.
constexpr double kLongestPlainLength = 1e6;

// A length for a message: to the micrometre, or beyond kLongestPlainLength in six
// digits and an exponent.
std::string Millimetres(double value) {
  if (std::fabs(value) < kLongestPlainLength) {
    return MillimetreText(std::round(value * 1000) / 1000) + " mm";
  }
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, end.ptr) + " mm";
}

template <typename R = Ring>
R RingOf(const OutlineLoop& loop) {
  R ring;
  for (const OutlinePoint& p : loop) ring.push_back({p.x, p.y});
  ring.push_back({loop.front().x, loop.front().y});
  return ring;
}

OutlineLoop LoopOf(const Ring& ring) {
  OutlineLoop loop;
  for (std::size_t k = 0; k + 1 < ring.size(); ++k) loop.push_back({ring[k].x(), ring[k].y()});
  return loop;
}

// Points to the full circle for chords within the tolerance of a circle of `radius`.
std::size_t ArcPoints(double radius) {
  if (radius <= kKerfArcTolerance) return kFewestArcPoints;
  const double step = 2 * std::acos(1 - kKerfArcTolerance / radius);
  const double points = std::ceil(2 * std::numbers::pi / step);
  return static_cast<std::size_t>(
      std::clamp(points, double{kFewestArcPoints}, double{kMostArcPoints}));
}

// The most of the part the path leaves uncut beyond what a round beam must leave in
// the loop's concave corners, where the path's two sides meet 1 / cos(turn / 2) beam
// radii off (the part lies left of its loops, so the path turns round its right
// turns): 0 where the path follows every side of the loop.
double UncutBeyondCorners(const OutlineLoop& loop, const Ring& path, double radius) {
  const bg::model::linestring<Point> line(path.begin(), path.end());
  double most = 0;
  const std::size_t n = loop.size();
  for (std::size_t k = 0; k < n; ++k) {
    const OutlinePoint& before = loop[(k + n - 1) % n];
    const OutlinePoint& p = loop[k];
    const OutlinePoint& after = loop[(k + 1) % n];
    const double inX = p.x - before.x, inY = p.y - before.y;
    const double outX = after.x - p.x, outY = after.y - p.y;
    const double cross = inX * outY - inY * outX;
    const double turn = std::atan2(std::fabs(cross), inX * outX + inY * outY);
    const double corner = cross < 0 ? radius / std::cos(turn / 2) : radius;
    most = std::max(most, bg::distance(Point{p.x, p.y}, line) - corner);
  }
  return most;
}

// What the kerf does to the loop, for a message: "the bore", "a tooth gap".
std::string LoopName(std::size_t index, const OutlineLoop& loop, const OutlinePoint& centre) {
  if (index == 0) return "a gap between the teeth";
  double nearest = INFINITY;
  double farthest = 0;
  for (const OutlinePoint& p : loop) {
    const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
    nearest = std::min(nearest, distance);
    farthest = std::max(farthest, distance);
  }
  return farthest - nearest <= 1e-9 * farthest ? "the bore of " + Millimetres(2 * farthest)
                                               : "a gap of the inner loop";
}

std::optional<std::string> Compensated(OutlinePart& part, double kerf) {
  const std::string beam = "the kerf of " + Millimetres(kerf);
  Polygon polygon;
  polygon.outer() = RingOf(part.loops.front());
  for (std::size_t k = 1; k < part.loops.size(); ++k) {
    polygon.inners().push_back(RingOf(part.loops[k]));  // clockwise, as the polygon's holes
  }
  if (!bg::is_valid(polygon)) {
    return "no tool path for " + beam + ": the outline crosses itself";
  }
  const double radius = kerf / 2;
  Polygons grown;
  bg::buffer(polygon, grown, bg::strategy::buffer::distance_symmetric<double>(radius),
             bg::strategy::buffer::side_straight(),
             bg::strategy::buffer::join_round(ArcPoints(radius)), bg::strategy::buffer::end_flat(),
             bg::strategy::buffer::point_circle());
  if (grown.size() != 1) return "no tool path for " + beam + ": the path splits in two";
  const Polygon& path = grown.front();
  const auto finite = [](const Point& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
  if (!std::all_of(path.outer().begin(), path.outer().end(), finite)) {
    return "no tool path for " + beam + ": the path lies beyond the numbers a file holds";
  }
  // Each inner path inside its own bore: one for each, none left over.
  std::vector<const Ring*> paths = {&path.outer()};
  for (std::size_t k = 1; k < part.loops.size(); ++k) {
    const OutlineLoop& loop = part.loops[k];
    const InnerRing bore = RingOf<InnerRing>(loop);
    const Ring* own = nullptr;
    int inside = 0;
    for (const Ring& inner : path.inners()) {
      if (bg::within(inner.front(), bore)) {
        own = &inner;
        ++inside;
      }
    }
    if (inside == 0) {
      return beam + " closes " + LoopName(k, loop, part.centre) +
             ": the beam is wider than it, and its path finds no room inside";
    }
    if (inside > 1) return "no tool path for " + beam + ": an inner loop splits in two";
    paths.push_back(own);
  }
  if (path.inners().size() != part.loops.size() - 1) {
    return "no tool path for " + beam + ": the path has a loop the part has not";
  }
  for (std::size_t k = 0; k < part.loops.size(); ++k) {
    const double uncut = UncutBeyondCorners(part.loops[k], *paths[k], radius);
    if (!(uncut <= kUncutTolerance)) {
      return beam + " closes " + LoopName(k, part.loops[k], part.centre) +
             ": the beam's path no longer reaches into it, and would leave " + Millimetres(uncut) +
             " of it uncut";
    }
  }
  std::vector<OutlineLoop> loops;
  for (const Ring* ring : paths) loops.push_back(LoopOf(*ring));
  if (!part.notes) part.notes = NotesOf(part);
  part.loops = std::move(loops);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> KerfValueProblem(double kerf) {
  if (!std::isfinite(kerf)) return "the kerf must be a finite number of millimetres";
  if (kerf < 0) return "the kerf must be 0 or more millimetres, not " + Millimetres(kerf);
  return std::nullopt;
}

std::optional<std::string> CompensateKerf(OutlineDrawing& drawing, double kerf) {
  if (const auto problem = KerfValueProblem(kerf)) return problem;
  if (kerf == 0) return std::nullopt;
  OutlineDrawing compensated = drawing;
  try {
    for (OutlinePart& part : compensated.parts) {
      if (part.loops.empty()) continue;
      if (const auto problem = Compensated(part, kerf)) {
        return compensated.parts.size() > 1 && !part.name.empty()
                   ? "the " + part.name + ": " + *problem
                   : *problem;
      }
    }
  } catch (const std::bad_alloc&) {
    throw;  // the host's to report, as every other shortage
  } catch (const std::exception& failure) {
    return "no tool path for the kerf of " + Millimetres(kerf) + ": " + failure.what();
  }
  compensated.kerf = kerf;
  drawing = std::move(compensated);
  return std::nullopt;
}

}  // namespace torvik::mesh
