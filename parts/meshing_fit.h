// SPDX-License-Identifier: MIT
// Where the mate stands when the pair must fit loosely: every gap at least a
// clearance, and the first free to turn through a backlash with the mate held still.
//
// Turning the first by t at its pose a, the mate held still, is the pair at pose
// a + t with the mate's phase moved on by ratio x t: the mate's turn there is
// phase - ratio a = (phase + ratio t) - ratio (a + t). The first turned by t at every
// pose is therefore the whole meshing motion at that other phase, and the lattice's
// proof at it, with the very same bound on what the lattice misses, proves the turned
// first clear at every pose, not only at the checked ones. The backlash is asked half
// each way of the rest phase, which the phase search sets with the first's teeth
// midway in the mate's gaps.
//
// The clearance is asked of the rest phase: the proof's bound grows by it, so the
// exact predicates show every gap above the clearance at every pose. The centre
// distance is the smallest at which the rest phase and both turned ones clear, so
// that the one that decides it is tight up to what the lattice misses.
#pragma once

#include "parts/meshing.h"
#include "parts/meshing_cells.h"
#include "parts/meshing_search.h"

namespace torvik::parts::meshing {

// What the search of the pair with neither leaves the fit's search.
struct FitStart {
  double phase = 0;    // radians: the rest phase
  double contact = 0;  // mm: the rest phase's first contact
  MissedMotion missed;
  double neither = 0;  // mm: where the search of the pair with neither stands it
};

struct FitFound {
  double centreDistance = 0;  // mm
  double clearance = 0;       // mm: the smallest gap found at rest
  double backlash = 0;        // mm of arc: the play found at the tightest pose
  bool proven = false;
  bool tight = false;
  bool reached = true;
  double largestClearance = 0;  // mm, when not reached
  double largestBacklash = 0;
};

// The fit's centre distance, proven, or why there is none (`reached` false, the
// largest that works named).
FitFound FitMeshing(const PairGeometry& pair, const Lattice& lattice, const FitStart& start,
                    const Fit& fit);

}  // namespace torvik::parts::meshing
