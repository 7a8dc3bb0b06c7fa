// SPDX-License-Identifier: MIT
#include "parts/meshing_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "parts/fit.h"
#include "parts/meshing_proof.h"

namespace torvik::parts::meshing {
namespace {

// As for the pair with neither: a distance the proof refuses is moved out by the
// bound and tried again this many times.
constexpr int kProofRetries = 4;
// The play's search: no turn longer than this share of the first's pitch (a longer
// one could carry a tooth through a mate's tooth to the far side, where no edge
// crosses another); each secant step aims this share of the way to the target, so that
// most land short of it; the turn is known to within kPlayTolerance mm of arc, or
// kPlaySteps passes over the cells have been made.
constexpr double kLongestTurnOverPitch = 0.125;
constexpr double kSecantShare = 0.97;
constexpr int kPlaySteps = 24;
constexpr double kPlayTolerance = 5e-4;
// Where no centre distance gives the fit, the largest that works is read at this
// many distances from the pair with neither out to where the teeth part.
constexpr int kLimitSamples = 16;
// The halvings of the distance at which the first's walk passes no tooth.
constexpr int kWalkSteps = 16;

// The play's search knows a turn to within this many radians of the first.
double PlayTolerance(const Lattice& lattice) { return kPlayTolerance / lattice.firstReach; }

// How fast, in mm per radian of the first's turn, a cell's gap can close while the walk
// turns the first: a cell shows the turn as the mate's phase moved on by the ratio, so
// its points move by the ratio times the mate's reach; the first's reach bounds the
// same turn seen from the mate held still. A step or a skip bounded by the faster of the
// two cannot pass a contact.
double ClosingSpeed(const Lattice& lattice) {
  return std::max(lattice.firstReach, lattice.ratio * lattice.mateReach);
}

// One phase the fit must clear and the bound its gaps must exceed there.
struct Demand {
  double phase;
  double bound;   // mm: what the proof demands of every gap
  double wanted;  // mm: what the search aims at
};

double Smallest(const std::vector<double>& gaps, double reach) {
  return gaps.empty() ? reach : *std::min_element(gaps.begin(), gaps.end());
}

double SmallestGapAt(const Lattice& lattice, double phase, double centreDistance, double reach) {
  return Smallest(GapsOfCells(lattice, EveryCell(lattice), phase, centreDistance, reach), reach);
}

// The smallest gap in doubles between `first`'s edges and `mate`'s, looking no farther
// than `reach`; 0 where the outlines cross. The least of the same distances whichever
// edges the boxes pass over, so the same doubles for any superset of the near edges.
double SmallestGap(const std::vector<Segment>& first, const SortedEdges& mate, double reach) {
  double smallest = reach;
  for (const Segment& s : first) {
    const Box sb = BoxOf(s);
    EdgesMeeting(mate, sb.lowY - smallest, sb.highY + smallest, [&](std::size_t m) {
      if (BoxGap(sb, mate.boxes[m]) > smallest) return;
      smallest = std::min(smallest, SegmentDistance(s, mate.edges[m]));
    });
  }
  return smallest;
}

// One cell's smallest gap with the mate's turn at rest `phase`.
double CellGap(const Lattice& lattice, const CellIndex& cell, double phase, double centreDistance,
               double reach, Scratch& scratch) {
  const View view = ViewAt(lattice, centreDistance, reach);
  const SortedEdges& mate = EdgesNear(lattice, view, cell, phase, centreDistance, reach, scratch);
  return SmallestGap(scratch.first, mate, reach);
}

// The same gap as CellGap, during a walk of the first's turn at one cell, where only
// the mate's phase moves: the first's edges in view (`scratch.walked`, FirstEdges of
// the cell) are turned once for the whole walk, the mate's at each phase.
double WalkedGap(const Lattice& lattice, const View& view, const CellIndex& cell, double phase,
                 double centreDistance, double reach, Scratch& scratch) {
  MateEdges(lattice, view, cell.height, cell.pose, phase, centreDistance, scratch.mate);
  Sort(scratch.mate, scratch.mateSorted);
  return SmallestGap(scratch.walked, scratch.mateSorted, reach);
}

// How far the first turns one way (`direction` 1 or -1) from rest, the mate held still
// at `centreDistance`, before the cell's gap falls to `target` (0: contact), from its
// gap at rest `restGap`: the largest turn found at which it is still above. A cell at
// the phase moved on by ratio x t shows the first turned by t at the motion's pose t
// before the cell's. A flank closes on a flank about linearly as the first turns, so
// each next turn is the secant's through the last two above the target, kept short of
// it and of the first turn found below; none is longer than kLongestTurnOverPitch of
// a pitch, and the first no longer than the gap over the closing speed (no point
// moves faster). `touching`, when not below 0, is a turn known to touch.
double CellTurn(const Lattice& lattice, const CellIndex& cell, double phase, double centreDistance,
                double direction, double target, double reach, double restGap, Scratch& scratch) {
  if (!(restGap > target)) return 0;
  const double longest = kLongestTurnOverPitch * lattice.pitch;
  const double tolerance = PlayTolerance(lattice);
  double low = 0;
  double lowGap = restGap;
  double high = -1;
  double next = std::max((restGap - target) / ClosingSpeed(lattice), tolerance);
  const View view = ViewAt(lattice, centreDistance, reach);
  FirstEdges(lattice, view, cell.height, cell.pose, scratch.walked);
  for (int pass = 1; pass < kPlaySteps; ++pass) {
    const double turn = std::min(low + std::min(next, longest), high < 0 ? kInfinity : high);
    const double gap = WalkedGap(lattice, view, cell, phase + direction * lattice.ratio * turn,
                                 centreDistance, reach, scratch);
    if (gap > target) {
      const double slope = (lowGap - gap) / (turn - low);
      next = slope > 0 ? (gap - target) / slope * kSecantShare + tolerance : 2 * (turn - low);
      low = turn;
      lowGap = gap;
      // A first that turns a whole pitch untouched has no teeth in the mate's.
      if (low >= lattice.pitch) break;
    } else {
      high = turn;
      next = (high - low) / 2;
    }
    if (high >= 0 && high - low < tolerance) break;
    if (high >= 0 && low + next > high - tolerance) next = (high - low) / 2;
  }
  return low;
}

// Every cell's gap at rest, pose by pose: each pose's heights with their gaps, the
// nearest first. Both ways of the turn start from the same gaps.
using RestGaps = std::vector<std::vector<std::pair<double, std::size_t>>>;

RestGaps RestGapsOf(const Lattice& lattice, double phase, double centreDistance, double reach) {
  RestGaps rest(static_cast<std::size_t>(lattice.poses));
  lattice.cores->Split(rest.size(), 1, [&](std::size_t begin, std::size_t end, std::size_t worker) {
    Scratch& scratch = (*lattice.scratch)[worker];
    for (std::size_t j = begin; j < end; ++j) {
      auto& heights = rest[j];
      heights.reserve(lattice.heights.size());
      for (std::size_t h = 0; h < lattice.heights.size(); ++h) {
        const CellIndex cell{h, static_cast<int32_t>(j)};
        heights.emplace_back(CellGap(lattice, cell, phase, centreDistance, reach, scratch), h);
      }
      std::sort(heights.begin(), heights.end());
    }
  });
  return rest;
}

// The turn each way per pose of the lattice (the least over its heights), as CellTurn
// finds it, the nearest heights first. A height whose gap at rest is so large that no
// turn shorter than the least found yet closes it (the gap over the first's reach), or
// that is still clear turned by that least, cannot make it less, and is passed over
// (the least is far shorter than a tooth, so no contact lies between). Still clear
// means by more than the mate's points move over the walk's tolerance: its own walk
// would then end beyond the least, so passing it over leaves the least as it was.
std::vector<double> TurnUntil(const Lattice& lattice, const RestGaps& rest, double phase,
                              double centreDistance, double direction, double target,
                              double reach) {
  const auto poses = static_cast<std::size_t>(lattice.poses);
  std::vector<double> least(poses, kInfinity);
  // The most the outlines close on each other over the walk's tolerance: the mate's
  // points turn by the ratio times the first's turn.
  const double closing =
      lattice.ratio * lattice.mateReach * (1 + kMeasureSlack) * PlayTolerance(lattice) +
      kRounding * (lattice.firstReach + lattice.mateReach);
  lattice.cores->Split(poses, 1, [&](std::size_t begin, std::size_t end, std::size_t worker) {
    Scratch& scratch = (*lattice.scratch)[worker];
    for (std::size_t j = begin; j < end; ++j) {
      for (const auto& [gap, h] : rest[j]) {
        if ((gap - target) / ClosingSpeed(lattice) >= least[j]) break;
        const CellIndex cell{h, static_cast<int32_t>(j)};
        if (least[j] < kInfinity &&
            CellGap(lattice, cell, phase + direction * lattice.ratio * least[j], centreDistance,
                    reach, scratch) -
                    target >
                closing) {
          continue;
        }
        least[j] = std::min(least[j], CellTurn(lattice, cell, phase, centreDistance, direction,
                                               target, reach, gap, scratch));
      }
    }
  });
  return least;
}

// The first's turns each way at each pose of the motion (the lattice's poses), the
// mate held still: for each pose the least over the heights, read between the cells'
// shifted poses by straight lines.
struct Turns {
  std::vector<double> plus;
  std::vector<double> minus;
};

// A cell at pose j of the lattice turned by t shows the motion's pose j - t (in poses,
// the other way for a turn back): the turns found per pose of the lattice put back onto the
// motion's poses, each read on the straight line between the two shifted samples around it (the
// least of all that pass over it), the lattice repeating every pitch.
std::vector<double> AtMotionPoses(const Lattice& lattice, const std::vector<double>& least,
                                  double direction) {
  const auto poses = static_cast<std::size_t>(lattice.poses);
  const double step = lattice.pitch / lattice.poses;
  const auto shifted = [&](long j) {
    const long pose = ((j % lattice.poses) + lattice.poses) % lattice.poses;
    const double turn = least[static_cast<std::size_t>(pose)];
    return std::pair(static_cast<double>(j) - direction * turn / step, turn);
  };
  std::vector<double> at(poses, kInfinity);
  for (long j = -lattice.poses; j < 2L * lattice.poses; ++j) {
    const auto [from, fromTurn] = shifted(j);
    const auto [to, toTurn] = shifted(j + 1);
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    for (double m = std::ceil(low); m <= high; ++m) {
      if (m < 0 || m >= lattice.poses) continue;
      const double share = high > low ? (m - from) / (to - from) : 0;
      const auto index = static_cast<std::size_t>(m);
      at[index] = std::min(at[index], fromTurn + share * (toTurn - fromTurn));
    }
  }
  // A pose no line passed over keeps its own cell's turn.
  for (std::size_t j = 0; j < poses; ++j) {
    if (at[j] == kInfinity) at[j] = least[j];
  }
  return at;
}

Turns TurnsAt(const Lattice& lattice, double phase, double centreDistance, double target,
              double reach) {
  const RestGaps rest = RestGapsOf(lattice, phase, centreDistance, reach);
  return {
      AtMotionPoses(lattice, TurnUntil(lattice, rest, phase, centreDistance, 1, target, reach), 1),
      AtMotionPoses(lattice, TurnUntil(lattice, rest, phase, centreDistance, -1, target, reach),
                    -1)};
}

double Least(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The least play over the motion's poses, in radians of the first.
double LeastPlay(const Turns& turns) {
  double least = kInfinity;
  for (std::size_t j = 0; j < turns.plus.size(); ++j) {
    least = std::min(least, turns.plus[j] + turns.minus[j]);
  }
  return turns.plus.empty() ? 0 : least;
}

// Whether every demand's cells clear its bound at `centreDistance`; `restSmallest`
// gets the rest phase's smallest gap.
bool ProvenAt(const Lattice& lattice, const std::vector<Demand>& demands, double centreDistance,
              double& restSmallest) {
  for (std::size_t k = 0; k < demands.size(); ++k) {
    double smallest = 0;
    if (!ProvenClear(lattice, demands[k].phase, centreDistance, demands[k].bound,
                     SearchReach(demands[k].wanted), smallest)) {
      return false;
    }
    if (k == 0) restSmallest = smallest;
  }
  return true;
}

// The most clearance, and with the asked clearance the most backlash, that the
// distances from the pair with neither out to `parting` give: read at a few of them,
// each as the proof would demand it (gaps above the bound the search aims at).
void LargestThatWorks(const PairGeometry& pair, const Lattice& lattice, const FitStart& start,
                      const Fit& fit, double parting, FitFound& found) {
  const double aim = WantedGap(start.missed.bound);
  for (int k = 0; k < kLimitSamples; ++k) {
    const double distance = start.neither + (parting - start.neither) * k / kLimitSamples;
    const double clearance = SmallestGapAt(lattice, start.phase, distance, pair.depth) - aim;
    found.largestClearance = std::max(found.largestClearance, clearance);
    if (clearance < fit.clearance) continue;
    const Turns turns = TurnsAt(lattice, start.phase, distance, aim, pair.depth);
    found.largestBacklash =
        std::max(found.largestBacklash,
                 2 * std::min(Least(turns.plus), Least(turns.minus)) * pair.firstPitchRadius);
  }
}

// The centre distance, out from `inner` towards `parting`, at which the first turns
// `half` each way from rest before its gaps fall to the bound's wanted gap, by
// halving: the play only grows as the mate moves out. `parting` when none does.
double WalkedDistance(const Lattice& lattice, double phase, double inner, double parting,
                      double half, double bound, double reach) {
  const auto walks = [&](double distance) {
    const Turns turns = TurnsAt(lattice, phase, distance, WantedGap(bound), reach);
    return std::min(Least(turns.plus), Least(turns.minus)) >= half;
  };
  double outer = parting;
  for (int k = 0; k < kWalkSteps && outer - inner > bound; ++k) {
    const double middle = (inner + outer) / 2;
    (walks(middle) ? outer : inner) = middle;
  }
  return outer < parting && walks(outer) ? outer : parting;
}

// Takes the fit's own stores off the lattice as they go.
struct StoresKept {
  explicit StoresKept(Lattice& kept) : lattice(kept) {}
  Lattice& lattice;
  StoresKept(const StoresKept&) = delete;
  StoresKept& operator=(const StoresKept&) = delete;
  ~StoresKept() { lattice.moreStores = nullptr; }
};

}  // namespace

FitFound FitMeshing(const PairGeometry& pair, Lattice& lattice, const FitStart& start,
                    const Fit& fit) {
  const double bound = start.missed.bound;
  const double half = fit.backlash / (2 * pair.firstPitchRadius);
  std::vector<Demand> demands = {
      {start.phase, bound + fit.clearance, WantedGap(bound) + fit.clearance}};
  if (half > 0) {
    demands.push_back({start.phase + lattice.ratio * half, bound, WantedGap(bound)});
    demands.push_back({start.phase - lattice.ratio * half, bound, WantedGap(bound)});
  }
  // The teeth part where the tip circles no longer overlap.
  const double parting = pair.firstTip + pair.mateTip;
  FitFound found;
  found.centreDistance = start.neither;
  // Each turned phase's cells are turned and sorted once, for its check, its search and
  // its proofs, as the rest phase's are: kept as wide as the proof looks at the pair with
  // neither's distance, which covers every distance farther out.
  std::vector<CellStore> turnedStores(demands.size() - 1);
  if (lattice.store != nullptr) {
    for (std::size_t k = 1; k < demands.size(); ++k) {
      FillStore(lattice, turnedStores[k - 1], demands[k].phase,
                ViewAt(lattice, start.neither, StoreReach(bound)),
                [](std::size_t, const KeptCell&, std::size_t) {});
    }
    lattice.moreStores = &turnedStores;
  }
  const StoresKept kept{lattice};
  // The rest phase's gaps reach the bound alone at the pair with neither's distance; a
  // turned phase whose gaps already reach what it wants there needs no search.
  for (std::size_t k = 0; k < demands.size(); ++k) {
    const Demand& d = demands[k];
    if (k == 0
            ? fit.clearance == 0
            : SmallestGapAt(lattice, d.phase, start.neither, SearchReach(d.wanted)) >= d.wanted) {
      continue;
    }
    found.centreDistance =
        std::max(found.centreDistance, ClearDistance(lattice, d.phase, start.neither, d.wanted));
  }
  const double reach = SearchReach(demands[0].wanted);
  const auto prove = [&] {
    found.proven =
        start.missed.settled && ProvenAt(lattice, demands, found.centreDistance, found.clearance);
    for (int retry = 0; !found.proven && retry < kProofRetries; ++retry) {
      found.centreDistance += bound;
      found.proven =
          start.missed.settled && ProvenAt(lattice, demands, found.centreDistance, found.clearance);
    }
  };
  if (found.centreDistance < parting) prove();
  // The proof shows the turned first clear at both ends; the turn between them must not
  // pass a tooth of the mate (a backlash of a tooth or more would land the first's
  // teeth clear in the next gaps). The play's search walks there in doubles, in steps
  // too short to step over a tooth; where it touches first, the mate moves out until
  // it does not.
  Turns turns;
  if (found.proven && found.centreDistance < parting) {
    turns = TurnsAt(lattice, start.phase, found.centreDistance, 0, reach);
    if (half > 0 && !(std::min(Least(turns.plus), Least(turns.minus)) >= half)) {
      found.centreDistance =
          WalkedDistance(lattice, start.phase, found.centreDistance, parting, half, bound, reach);
      if (found.centreDistance < parting) {
        prove();
        turns = TurnsAt(lattice, start.phase, found.centreDistance, 0, reach);
      }
    }
  }
  if (!(found.centreDistance < parting)) {
    found.proven = false;
    found.reached = false;
    LargestThatWorks(pair, lattice, start, fit, parting, found);
    return found;
  }
  if (!found.proven) return found;
  // The proof looks for gaps only as far as the rest phase's search did; where the
  // turned phases moved the mate out beyond it, the smallest gap is looked for again.
  if (!(found.clearance < reach)) {
    found.clearance = SmallestGapAt(lattice, start.phase, found.centreDistance, pair.depth);
  }
  found.backlash = LeastPlay(turns) * pair.firstPitchRadius;
  found.tight =
      (fit.clearance > 0 && found.clearance - fit.clearance <= FitTolerance(fit.clearance)) ||
      (fit.backlash > 0 && found.backlash - fit.backlash <= FitTolerance(fit.backlash));
  return found;
}

}  // namespace torvik::parts::meshing
