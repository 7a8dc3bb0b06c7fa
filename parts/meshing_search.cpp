// SPDX-License-Identifier: MIT
#include "parts/meshing_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "torvik/torvik_parts.h"

namespace torvik::parts::meshing {
namespace {

// What each part of the missed-motion bound may cost, as a share of the tooth depth;
// the lattice grows until it does, within kMaxCells.
constexpr double kPoseShare = 0.015;
constexpr double kHeightShare = 0.015;
// An extrusion has one height where a twisted wheel has kMinTwistedHeights at least,
// so its poses can be this many times finer for the same work: the pose share of its
// bound a quarter.
constexpr double kExtrusionPoseGain = 4;
constexpr int32_t kMinPoses = 16;
constexpr int32_t kMaxPoses = 384;
// A twisted wheel is cut at no fewer heights than this, however slowly its sections
// move: two in each half of a herringbone, whose halves turn opposite ways.
constexpr int32_t kMinTwistedHeights = 4;
constexpr int32_t kMaxHeights = 48;
constexpr int32_t kMaxCells = 2560;
// The threads at most, whatever the lattice: kMaxCells / kCellsPerCore asks for six,
// and a lattice let grow should still leave a shared machine most of its cores. The
// parts library's header promises its callers this many.
constexpr std::size_t kMostThreads = TORVIK_PARTS_MESH_PAIR_THREADS;
// How far the first's tip circle is grown for rho at first, in depths: the guess that
// the growth below corrects, one growth too small costing a pass, too large only
// making rho, and with it the poses' bound, larger than it need be.
constexpr double kFirstMarginDepths = 0.1;
// The centre distance the poses are counted at, in depths in from the tips touching:
// the lens, and rho with it, grows as the mate comes in, and most pairs settle 0.7 to
// 0.95 of a depth in. What the lattice misses is measured again at the distance
// found, so this sets only how fine the lattice is, never whether its bound holds.
constexpr double kSizingDepths = 0.75;
// The phase search: a coarse lattice, then a golden-section search around the phase
// at which a tip faces a gap, within a quarter of the mate's pitch either side (half a
// pitch on, a tip faces a tip).
constexpr int32_t kSearchPoses = 12;
constexpr int32_t kSearchHeights = 6;
constexpr int kPhaseSteps = 12;
constexpr double kPhaseWindow = 0.25;
// No contact is nearer than the first's tips on the mate's roots: two depths in from
// the tips touching, one for each wheel's teeth.
constexpr double kDeepestContactDepths = 2;
// The growths of the tip circle's margin: each sets it to kMarginOverBound bounds, and
// the bound follows by a small share of the change (it is a small share of the lens's
// reach), so the margin closes on its fixed point fast: after four, to a few
// millionths of the depth, and most pairs need none.
constexpr int kMarginGrowths = 4;
constexpr double kMarginOverBound = 2;
// The gap demanded above the bound: the search's gaps are in doubles and its distance
// a few steps' estimate, so it aims this far above what the proof needs.
constexpr double kGapFactor = 1.05;
// The search's gaps look this many wanted gaps far: a gap above the wanted one is
// measured, not cut off, so that the regula falsi below can aim between two.
constexpr double kSearchReachOverWanted = 2;
// The centre distance search: the first step out from contact in wanted gaps (a gap
// grows by no more than the move, and by less where the flanks slant across the line
// of centres), each next step this many times longer, until every gap clears or a
// depth is passed.
constexpr double kFirstStepOverWanted = 3;
constexpr double kStepGrowth = 2;
// Then a few regula falsi steps, until the interval is this share of the wanted gap;
// each new distance kept this share of the interval off its ends, so that a step
// always narrows it.
constexpr int kDistanceSteps = 5;
constexpr double kDistanceTolerance = 0.1;
constexpr double kFalsiLowest = 0.02;
constexpr double kFalsiHighest = 0.98;

// ceil(count) within [low, high]: a count too large for an int (a depth near 0 or a
// reach near a double's end) or NaN is `high`, never a conversion out of range.
int32_t CountWithin(double count, int32_t low, int32_t high) {
  if (!(count < high)) return high;
  if (!(count > low)) return low;
  return static_cast<int32_t>(std::ceil(count));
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

// The phase at which a tip of the mate faces a gap of the first on the line of
// centres: the first's gap is centred 5/8 of a pitch on from its row 0, the mate's
// tips 1/8 of a pitch (mirrored: 1/8 back).
double InterleavingPhase(const PairGeometry& pair, double matePitch) {
  return std::numbers::pi + (pair.mateMirrored ? matePitch / 2 : matePitch / 4);
}

// The centre distances that bracket the clear one: `inner` not clear, `outer` clear in
// every cell (or a depth out, if none is), with each cell's gap at `outer`.
struct Bracket {
  double inner;
  double outer;
  std::vector<double> gaps;
};

Bracket BracketClearDistance(const PairGeometry& pair, const Lattice& lattice,
                             const std::vector<CellIndex>& every, double phase, double contact,
                             double wanted) {
  const double searchReach = SearchReach(wanted);
  Bracket bracket{contact, contact + kFirstStepOverWanted * wanted, {}};
  bracket.gaps = CellGaps(lattice, every, phase, bracket.outer, searchReach);
  while (*std::min_element(bracket.gaps.begin(), bracket.gaps.end()) < wanted &&
         bracket.outer - contact < pair.depth) {
    bracket.inner = bracket.outer;
    bracket.outer = contact + kStepGrowth * (bracket.outer - contact);
    bracket.gaps = CellGaps(lattice, every, phase, bracket.outer, searchReach);
  }
  return bracket;
}

// Narrows the bracket by regula falsi (the Illinois way: an end kept twice counts
// half), as the gap grows about linearly with the distance, on the cells that can
// decide: moving the mate changes a gap by no more than the move, so only those whose
// gap at the outer distance is within the bracket's width of the wanted one. Returns
// the outer end.
double NarrowClearDistance(const Lattice& lattice, const std::vector<CellIndex>& every,
                           double phase, double wanted, Bracket bracket) {
  double inner = bracket.inner;
  double outer = bracket.outer;
  std::vector<CellIndex> deciding;
  for (std::size_t k = 0; k < every.size(); ++k) {
    if (bracket.gaps[k] < wanted + (outer - inner)) deciding.push_back(every[k]);
  }
  double innerGap = 0;
  double outerGap = *std::min_element(bracket.gaps.begin(), bracket.gaps.end());
  int kept = 0;  // > 0: the inner end was kept last, < 0: the outer
  for (int step = 0; step < kDistanceSteps && outer - inner > kDistanceTolerance * wanted; ++step) {
    const double t =
        std::clamp((wanted - innerGap) / (outerGap - innerGap), kFalsiLowest, kFalsiHighest);
    const double middle = inner + t * (outer - inner);
    const double gap = SmallestGap(lattice, deciding, phase, middle, SearchReach(wanted));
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
  return outer;
}

}  // namespace

Lattice LatticeOf(const PairGeometry& pair) {
  Lattice lattice;
  lattice.pitch = kTurn / pair.firstTeeth;
  lattice.ratio = static_cast<double>(pair.firstTeeth) / pair.mateTeeth;
  lattice.firstReach = LargestRadius(pair.first);
  lattice.mateReach = LargestRadius(pair.mate);
  return lattice;
}

LatticePlan PlanLattice(const PairGeometry& pair, const Lattice& lattice) {
  LatticePlan plan;
  const double matePitch = kTurn / pair.mateTeeth;
  plan.firstShare = static_cast<double>(pair.firstTeeth) /
                    (static_cast<double>(pair.firstTeeth) + pair.mateTeeth);
  // The heights: one for the extrusions; for the twisted ones, enough that the
  // sections' own motion costs at most kHeightShare of the depth.
  const double width = pair.top - pair.bottom;
  plan.speed = UntwistedSpeed(pair, pair.first, lattice.pitch, 1) +
               UntwistedSpeed(pair, pair.mate, matePitch, pair.mateMirrored ? -1 : 1);
  if (pair.twist != Twist::kStraight) {
    plan.heights = CountWithin(plan.speed * width / (2 * kHeightShare * pair.depth),
                               kMinTwistedHeights, kMaxHeights);
  }
  // The poses: enough that a mate point near the first moves at most kPoseShare of
  // the depth to the nearest checked pose, at the estimated centre distance.
  plan.margin = kFirstMarginDepths * pair.depth;
  const double estimate = lattice.firstReach + lattice.mateReach - kSizingDepths * pair.depth;
  const double reachEstimate =
      LensReach(estimate, lattice.firstReach + plan.margin, lattice.mateReach, plan.firstShare);
  const double poseShare = plan.heights == 1 ? kPoseShare / kExtrusionPoseGain : kPoseShare;
  plan.poses = CountWithin(
      (1 + lattice.ratio) * reachEstimate * lattice.pitch / (2 * poseShare * pair.depth), kMinPoses,
      kMaxPoses);
  plan.poses = std::min(plan.poses, std::max(kMinPoses, kMaxCells / plan.heights));
  return plan;
}

std::size_t ThreadsFor(const LatticePlan& plan) {
  // A pass over few cells is done before another thread would have started: the
  // straight Types' single height needs none.
  return std::min<std::size_t>(kMostThreads,
                               static_cast<std::size_t>(plan.heights * plan.poses) / kCellsPerCore);
}

void CutSections(const PairGeometry& pair, const LatticePlan& plan, Lattice& lattice) {
  lattice.poses = plan.poses;
  const double width = pair.top - pair.bottom;
  const Sliceable firstSliceable = SliceableOf(pair.first);
  const Sliceable mateSliceable = SliceableOf(pair.mate);
  for (int32_t k = 0; k < plan.heights; ++k) {
    lattice.heights.push_back(pair.twist == Twist::kStraight
                                  ? (pair.bottom + pair.top) / 2
                                  : pair.bottom + (k + 0.5) * width / plan.heights);
  }
  lattice.first.resize(lattice.heights.size());
  lattice.mate.resize(lattice.heights.size());
  lattice.cores->Split(2 * lattice.heights.size(), 1,
                       [&](std::size_t begin, std::size_t end, std::size_t) {
                         for (std::size_t k = begin; k < end; ++k) {
                           const double z = lattice.heights[k / 2];
                           if (k % 2 == 0) {
                             lattice.first[k / 2] = OutlineOf(OuterSection(firstSliceable, z));
                           } else {
                             lattice.mate[k / 2] = OutlineOf(OuterSection(mateSliceable, z));
                           }
                         }
                       });
  lattice.heightBound = pair.twist == Twist::kStraight ? 0 : plan.speed * width / plan.heights / 2;
}

PhaseFound SearchPhase(const PairGeometry& pair, const Lattice& lattice) {
  const double matePitch = kTurn / pair.mateTeeth;
  const int32_t poseStep = std::max(1, lattice.poses / kSearchPoses);
  const std::size_t heightStep = std::max<std::size_t>(1, lattice.heights.size() / kSearchHeights);
  const double nearest =
      lattice.firstReach + lattice.mateReach - kDeepestContactDepths * pair.depth;
  const auto coarse = [&](double phase) {
    return WorstContact(lattice, phase, nearest, poseStep, heightStep);
  };
  const double golden = (std::sqrt(5.0) - 1) / 2;
  const double window = matePitch * kPhaseWindow;
  double low = InterleavingPhase(pair, matePitch) - window;
  double high = low + 2 * window;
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
  return {phase, std::min(atA, atB)};
}

double WorstContactOfEveryCell(const Lattice& lattice, double phase, double nearest) {
  return WorstContact(lattice, phase, nearest, 1, 1);
}

MissedMotion MissedMotionFrom(const Lattice& lattice, const LatticePlan& plan, double contact) {
  // The mate only moves out from `contact`, so the lens, and rho with it, only shrinks.
  const double rounding = kRounding * (lattice.firstReach + lattice.mateReach);
  MissedMotion missed;
  missed.margin = plan.margin;
  for (int grow = 0; grow < kMarginGrowths; ++grow) {
    const double reach =
        LensReach(contact, lattice.firstReach + missed.margin, lattice.mateReach, plan.firstShare);
    missed.bound = (1 + lattice.ratio) * reach * (lattice.pitch / lattice.poses) / 2 +
                   lattice.heightBound + rounding;
    if (kMarginOverBound * missed.bound <= missed.margin) break;
    missed.margin = kMarginOverBound * missed.bound;
  }
  missed.settled = kMarginOverBound * missed.bound <= missed.margin;
  return missed;
}

double WantedGap(double bound) { return kGapFactor * bound; }

double SearchReach(double wanted) { return kSearchReachOverWanted * wanted; }

double ClearDistance(const PairGeometry& pair, const Lattice& lattice, double phase, double contact,
                     double wanted) {
  const std::vector<CellIndex> every = EveryCell(lattice);
  Bracket bracket = BracketClearDistance(pair, lattice, every, phase, contact, wanted);
  return NarrowClearDistance(lattice, every, phase, wanted, std::move(bracket));
}

std::vector<double> GapsOfCells(const Lattice& lattice, const std::vector<CellIndex>& cells,
                                double phase, double centreDistance, double reach) {
  return CellGaps(lattice, cells, phase, centreDistance, reach);
}

}  // namespace torvik::parts::meshing
