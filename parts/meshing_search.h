// SPDX-License-Identifier: MIT
// The search for where the mate stands, in doubles: the lattice's size, the sections
// cut at its heights, the phase at which the teeth interleave, the bound on what the
// lattice can miss, and the centre distance at which every cell's gap exceeds it. The
// proof (meshing_proof.h) then checks that distance exactly; nothing here is a proof.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parts/meshing.h"
#include "parts/meshing_cells.h"

namespace torvik::parts::meshing {

// What sizing the lattice decides before a section is cut.
struct LatticePlan {
  int32_t heights = 1;
  int32_t poses = 0;
  double speed = 0;       // mm per mm of height: both wheels' sections' fastest motion, untwisted
  double margin = 0;      // mm: how far the first's tip circle is grown for rho, at first
  double firstShare = 0;  // of the centre distance, the pitch point's from the first's axis
};

// The lattice's pitch, ratio and reaches; no heights, poses or sections yet.
Lattice LatticeOf(const PairGeometry& pair);

// How many heights and poses the lattice of `pair` gets: enough that the heights and
// the poses each cost a set share of the depth, within the lattice's largest size.
LatticePlan PlanLattice(const PairGeometry& pair, const Lattice& lattice);

// How many threads the passes over the lattice of `plan` are worth.
std::size_t ThreadsFor(const LatticePlan& plan);

// Sets the lattice's poses, heights, each height's sections of both wheels and what
// the heights can miss. Spreads the cutting over `lattice.cores`.
void CutSections(const PairGeometry& pair, const LatticePlan& plan, Lattice& lattice);

struct PhaseFound {
  double phase = 0;    // radians, in [0, the mate's pitch)
  double contact = 0;  // mm: the worst contact distance on the coarse lattice there
};

// The phase with the smallest worst contact on a coarse lattice, by a golden-section
// search about the phase at which a tip of the mate faces a gap of the first.
PhaseFound SearchPhase(const PairGeometry& pair, const Lattice& lattice);

// The largest contact distance over every cell at `phase`, looking at what the wheels
// can show each other from `nearest` apart on. Fills `lattice.store`, when there is
// one, with every cell's edges as wide as passes looking `storeReach` far take them.
double WorstContactOfEveryCell(const Lattice& lattice, double phase, double nearest,
                               double storeReach);

struct MissedMotion {
  double bound = 0;   // mm: what the lattice can miss between its cells
  double margin = 0;  // mm: how far the first's tip circle was grown for rho
  // The margin last set is at least twice the bound; the proof is tried only
  // then.
  bool settled = false;
};

// What the lattice can miss with the mate at `contact` or farther out, the first's
// tip circle grown until it holds the motion between checked poses.
MissedMotion MissedMotionFrom(const Lattice& lattice, const LatticePlan& plan, double contact);

// The gap every cell must exceed in the search, for a bound on what it can miss.
double WantedGap(double bound);

// How far the proof's gaps in doubles look: what a cell gets when nothing is nearer.
double SearchReach(double wanted);

// How far the passes after the phase search look, for a bound on what the lattice can
// miss: what the lattice's store keeps of each cell.
double StoreReach(double bound);

// The centre distance, out from first contact at `contact`, beyond which every cell's
// gap in doubles exceeds `wanted` at `phase`: the last distance at which any pair of a
// cell's edges comes within it, found for each pair directly.
double ClearDistance(const Lattice& lattice, double phase, double contact, double wanted);

// Each of `cells`' smallest gap between the outlines in doubles at `phase` and
// `centreDistance`, looking no farther than `reach` (what a cell gets when nothing is
// nearer; 0 where the outlines cross).
std::vector<double> GapsOfCells(const Lattice& lattice, const std::vector<CellIndex>& cells,
                                double phase, double centreDistance, double reach);

}  // namespace torvik::parts::meshing
