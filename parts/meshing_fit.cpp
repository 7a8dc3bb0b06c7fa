// SPDX-License-Identifier: MIT
#include "parts/meshing_fit.h"

#include <algorithm>
#include <cmath>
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
constexpr double kPlayTolerance = 1e-4;
// Where no centre distance gives the fit, the largest that works is read at this
// many distances from the pair with neither out to where the teeth part.
constexpr int kLimitSamples = 16;
// The halvings of the distance at which the first's walk passes no tooth.
constexpr int kWalkSteps = 16;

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

// How far the first turns one way (`direction` 1 or -1) from rest, the mate held still
// at `centreDistance`, before the smallest gap over the cells falls to `target`: the
// largest turn found at which it is still above. A flank closes on a flank about
// linearly as the first turns, so each next turn is the secant's through the last two
// above the target, kept short of it and of the first turn found below; none is
// longer than kLongestTurnOverPitch of a pitch.
double TurnUntil(const Lattice& lattice, double phase, double centreDistance, double direction,
                 double target, double reach) {
  std::vector<CellIndex> cells = EveryCell(lattice);
  std::vector<double> lowGaps;
  const auto gapAt = [&](double turn, std::vector<double>& gaps) {
    gaps = GapsOfCells(lattice, cells, phase + direction * lattice.ratio * turn, centreDistance,
                       reach);
    return Smallest(gaps, reach);
  };
  double low = 0;
  double lowGap = gapAt(0, lowGaps);
  if (!(lowGap > target)) return 0;
  const double longest = kLongestTurnOverPitch * lattice.pitch;
  const double tolerance = kPlayTolerance / lattice.firstReach;
  // No point of the first moves farther than its reach times the turn, so a gap falls
  // no faster: the first step cannot pass the target.
  double next = std::max((lowGap - target) / lattice.firstReach, tolerance);
  double high = -1;
  std::vector<double> gaps;
  for (int pass = 1; pass < kPlaySteps; ++pass) {
    const double turn = std::min(low + std::min(next, longest), high < 0 ? kInfinity : high);
    const double gap = gapAt(turn, gaps);
    if (gap > target) {
      const double slope = (lowGap - gap) / (turn - low);
      next = slope > 0 ? (gap - target) / slope * kSecantShare + tolerance : 2 * (turn - low);
      low = turn;
      lowGap = gap;
      lowGaps.swap(gaps);
      // A first that turns a whole pitch untouched has no teeth in the mate's.
      if (low >= lattice.pitch) break;
    } else {
      high = turn;
      next = (high - low) / 2;
    }
    if (high < 0) continue;
    if (high - low < tolerance) break;
    if (low + next > high - tolerance) next = (high - low) / 2;
    // Turning on from `low` by no more than high - low closes a gap by no more than
    // the reach times that: only the cells nearer than that can decide.
    std::vector<CellIndex> deciding;
    std::vector<double> decidingGaps;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (lowGaps[k] <= target + lattice.firstReach * (high - low) * (1 + kMeasureSlack)) {
        deciding.push_back(cells[k]);
        decidingGaps.push_back(lowGaps[k]);
      }
    }
    cells.swap(deciding);
    lowGaps.swap(decidingGaps);
  }
  return low;
}

struct Turns {
  double plus;
  double minus;
};

Turns TurnsAt(const Lattice& lattice, double phase, double centreDistance, double target,
              double reach) {
  return {TurnUntil(lattice, phase, centreDistance, 1, target, reach),
          TurnUntil(lattice, phase, centreDistance, -1, target, reach)};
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
    found.largestBacklash = std::max(found.largestBacklash,
                                     2 * std::min(turns.plus, turns.minus) * pair.firstPitchRadius);
  }
}

// The centre distance, out from `inner` towards `parting`, at which the first turns
// `half` each way from rest before its gaps fall to the bound's wanted gap, by
// halving: the play only grows as the mate moves out. `parting` when none does.
double WalkedDistance(const Lattice& lattice, double phase, double inner, double parting,
                      double half, double bound, double reach) {
  const auto walks = [&](double distance) {
    const Turns turns = TurnsAt(lattice, phase, distance, WantedGap(bound), reach);
    return std::min(turns.plus, turns.minus) >= half;
  };
  double outer = parting;
  for (int k = 0; k < kWalkSteps && outer - inner > bound; ++k) {
    const double middle = (inner + outer) / 2;
    (walks(middle) ? outer : inner) = middle;
  }
  return outer < parting && walks(outer) ? outer : parting;
}

}  // namespace

FitFound FitMeshing(const PairGeometry& pair, const Lattice& lattice, const FitStart& start,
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
  // The rest phase's gaps reach the bound alone at the pair with neither's distance; a
  // turned phase whose gaps already reach what it wants there needs no search.
  for (std::size_t k = 0; k < demands.size(); ++k) {
    const Demand& d = demands[k];
    if (k == 0
            ? fit.clearance == 0
            : SmallestGapAt(lattice, d.phase, start.neither, SearchReach(d.wanted)) >= d.wanted) {
      continue;
    }
    found.centreDistance = std::max(found.centreDistance,
                                    ClearDistance(pair, lattice, d.phase, start.neither, d.wanted));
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
  Turns turns{};
  if (found.proven && found.centreDistance < parting) {
    turns = TurnsAt(lattice, start.phase, found.centreDistance, 0, reach);
    if (half > 0 && !(std::min(turns.plus, turns.minus) >= half)) {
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
  found.backlash = (turns.plus + turns.minus) * pair.firstPitchRadius;
  found.tight =
      (fit.clearance > 0 && found.clearance - fit.clearance <= FitTolerance(fit.clearance)) ||
      (fit.backlash > 0 && found.backlash - fit.backlash <= FitTolerance(fit.backlash));
  return found;
}

}  // namespace torvik::parts::meshing
