// SPDX-License-Identifier: MIT
#include "parts/meshing_proof.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>

#include <algorithm>
#include <cmath>

namespace torvik::parts::meshing {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// An outline's edges keep this many roundings, per millimetre of its size, from its
// axis before it counts as holding it: turning a section by a cell's pose moves its
// corners by a few roundings, and a thousand of them still lie far inside any tooth's
// root (nanometres on a wheel of millimetres).
constexpr double kAxisMarginOverRounding = 1e3;
// How much farther than the other wheel's reach its axis must lie: the reaches are
// hypot's doubles, off by an ulp or so, and this share is some ten thousand of them.
constexpr double kBeyondReach = 1 + 1e-12;
// The cones of view are taken for the other wheel's circle grown by twice what is
// looked at: an edge they let in costs a box test, one they shut out is never tested,
// so they err wide.
constexpr double kViewOverLooked = 2;

}  // namespace

// Two segments that do not meet are as far apart as the nearest of their ends from
// the other segment. Asked as one question of both segments, CGAL compares the ends'
// distances with each other, which its fast arithmetic cannot decide for nearly
// parallel edges (a tip facing a root), and it falls back to exact rationals; each of
// these questions only compares with the bound.
bool FartherThan(const Segment& s, const Segment& t, double squared) {
  const Kernel::Point_2 sa(s.a.x, s.a.y), sb(s.b.x, s.b.y), ta(t.a.x, t.a.y), tb(t.b.x, t.b.y);
  const Kernel::Segment_2 exactS(sa, sb), exactT(ta, tb);
  const Kernel::Compare_squared_distance_2 compare;
  return compare(sa, exactT, squared) == CGAL::LARGER &&
         compare(sb, exactT, squared) == CGAL::LARGER &&
         compare(ta, exactS, squared) == CGAL::LARGER &&
         compare(tb, exactS, squared) == CGAL::LARGER && !CGAL::do_intersect(exactS, exactT);
}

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
  return std::sqrt(nearest) > kAxisMarginOverRounding * kRounding * farthest &&
         CGAL::bounded_side_2(corners.begin(), corners.end(), Kernel::Point_2(0, 0), Kernel()) ==
             CGAL::ON_BOUNDED_SIDE;
}

ProofReach ProofReachOf(double bound, double reach, double centreDistance) {
  ProofReach out;
  out.squared = std::nextafter(bound * bound, kInfinity);
  // Boxes are measured in doubles: a little more than the bound keeps every pair the
  // exact test must see.
  out.boxReach = bound * (1 + kMeasureSlack) + kRounding * centreDistance;
  out.looked = std::max(reach, out.boxReach);
  out.reach = reach;
  return out;
}

CellVerdict ProveCell(const std::vector<Segment>& first, const SortedEdges& mate,
                      const ProofReach& reach) {
  CellVerdict verdict;
  verdict.smallest = reach.reach;
  for (const Segment& s : first) {
    const Box sb = BoxOf(s);
    EdgesMeeting(mate, sb.lowY - reach.looked, sb.highY + reach.looked, [&](std::size_t m) {
      const Segment& t = mate.edges[m];
      const double gap = BoxGap(sb, mate.boxes[m]);
      if (gap > reach.looked) return;
      const double distance = SegmentDistance(s, t);
      verdict.smallest = std::min(verdict.smallest, distance);
      if (gap > reach.boxReach || distance > reach.boxReach) return;
      if (!FartherThan(s, t, reach.squared)) verdict.clear = false;
    });
  }
  return verdict;
}

// The edges out of view (beyond the cones that hold the other wheel's circle grown by
// what is looked at, or never as far from their axis as the other wheel comes) and
// the pairs whose boxes or whose distance in doubles lie farther apart than the bound
// (widened beyond the rounding) are clear without a test.
// Neither outline can hold the other: each holds its own axis (checked once per height
// with CGAL's exact point-in-polygon test, which turning by a cell's pose cannot
// change: the axis lies far farther inside than the rounding reaches), and each axis
// lies beyond the other wheel's circle.
bool ProvenClear(const Lattice& lattice, double phase, double centreDistance, double bound,
                 double reach, double& smallest) {
  smallest = reach;
  if (!(centreDistance > lattice.firstReach * kBeyondReach &&
        centreDistance > lattice.mateReach * kBeyondReach)) {
    return false;
  }
  for (std::size_t h = 0; h < lattice.heights.size(); ++h) {
    if (!HoldsItsAxis(lattice.first[h].loop) || !HoldsItsAxis(lattice.mate[h].loop)) return false;
  }
  const ProofReach distances = ProofReachOf(bound, reach, centreDistance);
  const View view = ViewAt(lattice, centreDistance, kViewOverLooked * distances.looked);
  // The cells are taken in order up to the first that is not clear, so a thread stops
  // at its first; the cells before the first of all are every one looked at.
  const std::vector<CellIndex> cells = EveryCell(lattice);
  std::vector<CellVerdict> verdicts(cells.size());
  lattice.cores->Split(
      cells.size(), kCellsPerPiece, [&](std::size_t begin, std::size_t end, std::size_t worker) {
        Scratch& scratch = (*lattice.scratch)[worker];
        for (std::size_t k = begin; k < end; ++k) {
          const SortedEdges& mate =
              EdgesNear(lattice, view, cells[k], phase, centreDistance, distances.looked, scratch);
          verdicts[k] = ProveCell(scratch.first, mate, distances);
          if (!verdicts[k].clear) return;
        }
      });
  for (const CellVerdict& verdict : verdicts) {
    smallest = std::min(smallest, verdict.smallest);
    if (!verdict.clear) return false;
  }
  return true;
}

}  // namespace torvik::parts::meshing
