// SPDX-License-Identifier: MIT
#include "parts/meshing_search.h"

#include <algorithm>
#include <atomic>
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
// The gap demanded above the bound: the search's gaps are in doubles, so it aims this
// far above what the proof needs.
constexpr double kGapFactor = 1.05;
// The proof's gaps in doubles look this many wanted gaps far: the clearance it reports
// is measured, not cut off, up to there.
constexpr double kSearchReachOverWanted = 2;
// What the store of every cell's edges keeps, in bounds: the proof's cones look twice
// its gaps' reach far, 2 x kSearchReachOverWanted x kGapFactor = 4.2 bounds, and the
// bound at the distance found may exceed the one the store is sized by, at the coarse
// contact, by a little. A pass that looks farther than the store turns its cells anew.
constexpr double kStoreReachOverBound = 5;
// A pair of edges is passed over when even its boxes, brought within the wanted gap,
// ask for no more than the clear distance found so far less this share of the wheels'
// size: far beyond the few roundings by which a pair's distance can exceed its boxes',
// so the largest distance is the same whichever cells came first.
constexpr double kPassOverSlack = 1e-9;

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
// which a corner of one meets an edge of the other, or `found` if none is larger;
// corners and edges that cannot reach past `found` (or `floor`) less `slack` are
// passed over.
double ContactDistance(const std::vector<Segment>& first, const SortedEdges& mate, double found,
                       double slack, double floor = -kInfinity) {
  double contact = found;
  // What passes over a corner or an edge: the largest found, or a floor known to lie
  // below the largest of all, whichever is larger.
  const auto beaten = [&](double most) { return most + slack < std::max(contact, floor); };
  double mateLeft = kInfinity;
  for (const Box& b : mate.boxes) mateLeft = std::min(mateLeft, b.lowX);
  for (const Segment& edge : first) {
    // The first's corner at the edge's start, on the mate's edges at its height.
    const Point& corner = edge.a;
    if (!beaten(corner.x - mateLeft)) {
      EdgesMeeting(mate, corner.y, corner.y, [&](std::size_t k) {
        double x;
        if (CrossingX(mate.edges[k], corner.y, x)) contact = std::max(contact, corner.x - x);
      });
    }
    // The mate's corners at the heights of this edge: each starts an edge whose box
    // holds its height.
    const Box box = BoxOf(edge);
    if (beaten(box.highX - mateLeft)) continue;
    EdgesMeeting(mate, box.lowY, box.highY, [&](std::size_t k) {
      const Point& mateCorner = mate.edges[k].a;
      double x;
      if (CrossingX(edge, mateCorner.y, x)) contact = std::max(contact, x - mateCorner.x);
    });
  }
  return contact;
}

// Cells of every `poseStep`-th pose and `heightStep`-th height, with each one's edges
// of the first that the wheels can show each other from `nearest` apart on: no phase
// of the mate changes them.
struct CoarseCells {
  View view;
  std::vector<CellIndex> cells;
  std::vector<std::vector<Segment>> first;
};

CoarseCells CoarseCellsOf(const Lattice& lattice, double nearest, int32_t poseStep,
                          std::size_t heightStep) {
  CoarseCells coarse;
  coarse.view = ViewAt(lattice, nearest, 0);
  for (std::size_t h = 0; h < lattice.heights.size(); h += heightStep) {
    for (int32_t pose = 0; pose < lattice.poses; pose += poseStep) {
      coarse.cells.push_back({h, pose});
    }
  }
  coarse.first.resize(coarse.cells.size());
  lattice.cores->Split(coarse.cells.size(), kCellsPerPiece,
                       [&](std::size_t begin, std::size_t end, std::size_t worker) {
                         Scratch& scratch = (*lattice.scratch)[worker];
                         for (std::size_t k = begin; k < end; ++k) {
                           CellEdges(lattice, coarse.view, coarse.cells[k].height,
                                     coarse.cells[k].pose, 0, 0, coarse.first[k], scratch.mate);
                         }
                       });
  return coarse;
}

// What a coarse pass needs to know of its largest contact: its value, or only that it
// exceeds `than` (reaches it, when `orEqual`), whereupon the pass may stop.
struct Enough {
  double than = kInfinity;
  bool orEqual = false;

  bool ReachedBy(double contact) const { return orEqual ? contact >= than : contact > than; }
};

// The largest contact distance over the cells of `coarse` at `phase`, or, once a cell's
// shows it `enough`, a contact that does. Cell `lead` is looked at first (the worst at
// a phase is mostly the worst at the next), and becomes the cell of the contact
// returned.
double WorstContact(const Lattice& lattice, const CoarseCells& coarse, double phase,
                    const Enough& enough, std::size_t& lead) {
  const double slack = kPassOverSlack * (lattice.firstReach + lattice.mateReach);
  Scratch& own = lattice.scratch->front();
  const auto contactOf = [&](std::size_t k, double found, Scratch& scratch) {
    MateEdges(lattice, coarse.view, coarse.cells[k].height, coarse.cells[k].pose, phase, 0,
              scratch.mate);
    Sort(scratch.mate, scratch.mateSorted);
    return ContactDistance(coarse.first[k], scratch.mateSorted, found, slack);
  };
  const double leading = contactOf(lead, -kInfinity, own);
  if (enough.ReachedBy(leading)) return leading;
  // The largest so far of a thread's cells, the lead's to begin with, passes over what
  // cannot exceed it, which leaves the largest of all the same whichever thread took
  // which cells.
  std::vector<double> contacts(coarse.cells.size(), leading);
  std::atomic<bool> reached{false};
  lattice.cores->Split(coarse.cells.size(), kCellsPerPiece,
                       [&](std::size_t begin, std::size_t end, std::size_t worker) {
                         Scratch& scratch = (*lattice.scratch)[worker];
                         double found = leading;
                         for (std::size_t k = begin;
                              k < end && !reached.load(std::memory_order_relaxed); ++k) {
                           if (k == lead) continue;
                           found = contactOf(k, found, scratch);
                           contacts[k] = found;
                           if (enough.ReachedBy(found))
                             reached.store(true, std::memory_order_relaxed);
                         }
                       });
  // The first cell at the largest is the one whose own contact it is.
  const auto worst = std::max_element(contacts.begin(), contacts.end());
  if (*worst > leading) lead = static_cast<std::size_t>(worst - contacts.begin());
  return *worst;
}

// The phase at which a tip of the mate faces a gap of the first on the line of
// centres: the first's gap is centred 5/8 of a pitch on from its row 0, the mate's
// tips 1/8 of a pitch (mirrored: 1/8 back).
double InterleavingPhase(const PairGeometry& pair, double matePitch) {
  return std::numbers::pi + (pair.mateMirrored ? matePitch / 2 : matePitch / 4);
}

// The largest x of the points within `w` of `s` on the line at height y, times
// `sign` (-1: the least x, negated); -infinity where the line passes farther than
// `w`. The points within `w` form a capsule: two discs about the ends and the edge
// moved by `w` either way across itself, so the extreme lies on one of the four.
double Extreme(const Segment& s, double w, double y, double sign) {
  double extreme = -kInfinity;
  for (const Point& end : {s.a, s.b}) {
    const double dy = y - end.y;
    if (std::fabs(dy) <= w) extreme = std::max(extreme, sign * end.x + std::sqrt(w * w - dy * dy));
  }
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  const double length = Hypot(dx, dy);
  if (!(length > 0) || dy == 0) return extreme;
  for (const double side : {w, -w}) {
    const double ox = -dy / length * side;
    const double oy = dx / length * side;
    const double t = (y - s.a.y - oy) / dy;
    if (t >= 0 && t <= 1) extreme = std::max(extreme, sign * (s.a.x + ox + t * dx));
  }
  return extreme;
}

// The largest centre distance at which an edge of the cell's first (`first`) comes
// within `w` of one of the mate's (`mate`, about its own axis) moved out along X, or
// `found` if none does beyond it; pairs and ends that cannot reach past `found` less
// `slack` are passed over. While two edges are farther than 0 apart, their nearest
// points include an end of one, so the last distance within `w` is where an end of one
// leaves the other's capsule.
double CellLastWithin(const std::vector<Segment>& first, const SortedEdges& mate, double w,
                      double found, double slack) {
  double mateLeft = kInfinity;
  for (const Box& b : mate.boxes) mateLeft = std::min(mateLeft, b.lowX);
  for (const Segment& s : first) {
    const Box sb = BoxOf(s);
    if (sb.highX - mateLeft + w + slack < found) continue;
    EdgesMeeting(mate, sb.lowY - w, sb.highY + w, [&](std::size_t m) {
      const Segment& t = mate.edges[m];
      const Box& tb = mate.boxes[m];
      if (sb.highX - tb.lowX + w + slack < found) return;
      // Each end's own bound the same way: an end of one edge leaves the other's band
      // no farther out than its x less the other's least x, plus the band, and only
      // an end within the band's heights meets it.
      const auto meets = [&](const Point& p, const Box& b) {
        return p.y >= b.lowY - w - slack && p.y <= b.highY + w + slack;
      };
      for (const Point& p : {s.a, s.b}) {
        if (p.x - tb.lowX + w + slack >= found && meets(p, tb)) {
          found = std::max(found, p.x + Extreme(t, w, p.y, -1));
        }
      }
      for (const Point& q : {t.a, t.b}) {
        if (sb.highX - q.x + w + slack >= found && meets(q, sb)) {
          found = std::max(found, Extreme(s, w, q.y, 1) - q.x);
        }
      }
    });
  }
  return found;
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
  const CoarseCells cells = CoarseCellsOf(lattice, nearest, poseStep, heightStep);
  // Each step compares a new phase's worst contact with the one kept and keeps the
  // smaller: a new `a` is dropped when it is no smaller than `b`'s, a new `b` when it
  // is larger than `a`'s, and its pass stops as soon as it is, the kept value and the
  // steps the same as with the whole pass.
  std::size_t lead = 0;
  const auto coarse = [&](double phase, const Enough& enough) {
    return WorstContact(lattice, cells, phase, enough, lead);
  };
  const double golden = (std::sqrt(5.0) - 1) / 2;
  const double window = matePitch * kPhaseWindow;
  double low = InterleavingPhase(pair, matePitch) - window;
  double high = low + 2 * window;
  double a = high - golden * (high - low);
  double b = low + golden * (high - low);
  double atA = coarse(a, {});
  double atB = coarse(b, {atA, false});
  for (int step = 0; step < kPhaseSteps; ++step) {
    if (atA < atB) {
      high = b;
      b = a;
      atB = atA;
      a = high - golden * (high - low);
      atA = coarse(a, {atB, true});
    } else {
      low = a;
      a = b;
      atA = atB;
      b = low + golden * (high - low);
      atB = coarse(b, {atA, false});
    }
  }
  // One pitch of the mate on is the same mate.
  double phase = std::remainder(atA < atB ? a : b, matePitch);
  if (phase < 0) phase += matePitch;
  return {phase, std::min(atA, atB)};
}

double WorstContactOfEveryCell(const Lattice& lattice, double phase, double nearest,
                               double storeReach) {
  if (lattice.store == nullptr) {
    std::size_t lead = 0;
    return WorstContact(lattice, CoarseCellsOf(lattice, nearest, 1, 1), phase, {}, lead);
  }
  const double slack = kPassOverSlack * (lattice.firstReach + lattice.mateReach);
  // The coarse lattice's contact at this phase is its cells' own: what cannot reach it
  // is passed over from the first cell on. Should nothing reach it, the cells are
  // looked at again without it.
  const double floor = nearest - 2 * slack;
  std::vector<double> contacts(EveryCell(lattice).size(), -kInfinity);
  std::vector<double> found(lattice.cores->Workers(), -kInfinity);
  FillStore(lattice, phase, ViewAt(lattice, nearest, storeReach),
            [&](std::size_t k, const KeptCell& kept, std::size_t worker) {
              contacts[k] = ContactDistance(kept.first, kept.mate, -kInfinity, slack, floor);
              found[worker] = std::max(found[worker], contacts[k]);
            });
  if (*std::max_element(found.begin(), found.end()) == -kInfinity) {
    for (std::size_t k = 0; k < contacts.size(); ++k) {
      const KeptCell& kept = lattice.store->cells[k];
      contacts[k] = ContactDistance(kept.first, kept.mate, -kInfinity, slack);
    }
  }
  const auto worst = std::max_element(contacts.begin(), contacts.end());
  lattice.store->worstCell = static_cast<std::size_t>(worst - contacts.begin());
  return *worst;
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

double StoreReach(double bound) { return kStoreReachOverBound * bound; }

double ClearDistance(const Lattice& lattice, double phase, double contact, double wanted) {
  // Out from `contact` the mate only leaves what the wheels show each other there.
  const View view = ViewAt(lattice, contact, wanted);
  const std::vector<CellIndex> every = EveryCell(lattice);
  const double slack = kPassOverSlack * (lattice.firstReach + lattice.mateReach);
  // The cell of the worst contact first, as its clear distance is seldom far from the
  // largest: every pass then starts from it.
  double first = contact;
  if (StoreCovers(lattice.store, phase, view)) {
    const KeptCell& worst = lattice.store->cells[lattice.store->worstCell];
    first = CellLastWithin(worst.first, worst.mate, wanted, contact, slack);
  }
  std::vector<double> last(every.size(), first);
  lattice.cores->Split(
      every.size(), kCellsPerPiece, [&](std::size_t begin, std::size_t end, std::size_t worker) {
        Scratch& scratch = (*lattice.scratch)[worker];
        double found = first;
        for (std::size_t k = begin; k < end; ++k) {
          const KeptCell& cell = EdgesAbout(lattice, view, every[k], phase, scratch);
          found = CellLastWithin(cell.first, cell.mate, wanted, found, slack);
          last[k] = found;
        }
      });
  return *std::max_element(last.begin(), last.end());
}

std::vector<double> GapsOfCells(const Lattice& lattice, const std::vector<CellIndex>& cells,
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

}  // namespace torvik::parts::meshing
