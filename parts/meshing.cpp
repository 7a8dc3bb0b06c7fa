// SPDX-License-Identifier: MIT
#include "parts/meshing.h"

#include <cmath>
#include <vector>

#include "parts/cores.h"
#include "parts/meshing_cells.h"
#include "parts/meshing_fit.h"
#include "parts/meshing_proof.h"
#include "parts/meshing_search.h"
#include "parts/placement.h"

namespace torvik::parts {
namespace {

using namespace meshing;

// A distance the proof refuses is moved out by the bound and tried again this many
// times: the search's distance is found in doubles, not exactly, and a
// bound more clears any cell whose gap it left just short; more would hide a search
// gone wrong behind a pair standing ever farther apart.
constexpr int kProofRetries = 4;

struct Proof {
  double centreDistance = 0;
  double clearance = 0;
  bool proven = false;
};

// The proof at the searched distance, or a bound farther out for each retry. Nothing
// is proven when the missed motion never settled.
Proof ProveFrom(const Lattice& lattice, double phase, double searched, const MissedMotion& missed,
                double reach) {
  Proof proof;
  proof.centreDistance = searched;
  proof.proven = missed.settled && ProvenClear(lattice, phase, proof.centreDistance, missed.bound,
                                               reach, proof.clearance);
  for (int retry = 0; !proof.proven && retry < kProofRetries; ++retry) {
    proof.centreDistance += missed.bound;
    proof.proven = missed.settled && ProvenClear(lattice, phase, proof.centreDistance, missed.bound,
                                                 reach, proof.clearance);
  }
  return proof;
}

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

bool GeometryUsable(const PairGeometry& pair) {
  return pair.firstTeeth >= 1 && pair.mateTeeth >= 1 && PositiveFinite(pair.depth) &&
         PositiveFinite(pair.firstTip) && PositiveFinite(pair.mateTip) &&
         std::isfinite(pair.bottom) && std::isfinite(pair.top) && pair.bottom < pair.top &&
         !pair.first.triangles.empty() && !pair.mate.triangles.empty();
}

}  // namespace

Meshing FindMeshing(const PairGeometry& pair, const Fit& fit) {
  if (!GeometryUsable(pair)) return {};
  Lattice lattice = LatticeOf(pair);
  const LatticePlan plan = PlanLattice(pair, lattice);
  Cores cores(ThreadsFor(plan));
  lattice.cores = &cores;
  std::vector<Scratch> scratch(cores.Workers());
  lattice.scratch = &scratch;
  CellStore store;
  lattice.store = &store;
  CutSections(pair, plan, lattice);

  const PhaseFound found = SearchPhase(pair, lattice);
  // No cell's first contact that matters lies nearer than the coarse lattice's.
  // The bound at the coarse contact, the mate no farther out than at any contact of
  // every cell, sizes what the passes at the phase found keep of each cell.
  const double storeReach = StoreReach(MissedMotionFrom(lattice, plan, found.contact).bound);
  const double contact = WorstContactOfEveryCell(lattice, found.phase, found.contact, storeReach);
  const MissedMotion missed = MissedMotionFrom(lattice, plan, contact);
  const double wanted = WantedGap(missed.bound);
  const double searched = ClearDistance(lattice, found.phase, contact, wanted);
  Meshing result;
  result.phase = found.phase;
  result.ratio = lattice.ratio;
  result.missedMotion = missed.bound;
  result.poses = plan.poses;
  result.heights = plan.heights;
  if (Asked(fit)) {
    // The fit's search starts out from where the pair with neither was searched to
    // stand, and the fit's proof takes the place of that pair's.
    const FitFound fitted =
        FitMeshing(pair, lattice, {found.phase, contact, missed, searched}, fit);
    result.centreDistance = fitted.centreDistance;
    result.clearance = fitted.clearance;
    result.proven = fitted.proven;
    result.backlash = fitted.backlash;
    result.growth = fitted.centreDistance - searched;
    result.fitTight = fitted.tight;
    result.fitReached = fitted.reached;
    result.largestClearance = fitted.largestClearance;
    result.largestBacklash = fitted.largestBacklash;
  } else {
    const Proof proof = ProveFrom(lattice, found.phase, searched, missed, SearchReach(wanted));
    result.centreDistance = proof.centreDistance;
    result.clearance = proof.clearance;
    result.proven = proof.proven;
  }
  result.engagement = (pair.firstTip + pair.mateTip - result.centreDistance) / pair.depth;
  return result;
}

bool Engages(const Meshing& meshing, double depth) {
  return meshing.engagement > 0 && meshing.missedMotion < depth;
}

Meshing MeshPair(const WheelSettings& first, const WheelScale& firstScale, const MatePlan& plan,
                 const mesh::Mesh& firstMesh, const mesh::Mesh& mateMesh, const Fit& fit) {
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
  geometry.firstPitchRadius = plan.firstPitchRadius;
  return FindMeshing(geometry, fit);
}

}  // namespace torvik::parts
