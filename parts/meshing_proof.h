// SPDX-License-Identifier: MIT
// The proof that the pair clears: at every cell of the lattice, by CGAL's exact
// predicates on the cell's doubles, no edge of one wheel's outline comes within the
// bound of an edge of the other's, and neither outline lies inside the other. The
// search's doubles only choose where to look; every verdict here is exact, and what
// is left out of a test (edges out of view, pairs whose boxes or whose distance in
// doubles lie farther apart) is left out by a measure widened beyond its rounding.
#pragma once

#include <vector>

#include "parts/meshing_cells.h"
#include "parts/meshing_plane.h"

namespace torvik::parts::meshing {

// Whether the two segments lie farther apart than sqrt(squared), exactly: they do not
// meet, and each end lies farther than that from the other segment.
bool FartherThan(const Segment& s, const Segment& t, double squared);

// Whether the loop holds the point on its axis (the origin), exactly, with a margin
// beyond any rounding of a turn: a loop whose edges pass nearer the axis than that
// does not.
bool HoldsItsAxis(const Loop& loop);

// The distances one proof at a bound works with.
struct ProofReach {
  double squared;  // the bound squared, rounded up: farther exactly is farther than the bound
  // Pairs whose boxes, or whose edges in doubles, lie farther apart than this are clear
  // without a test. The distance in doubles is off from the exact one by a few roundings
  // of the coordinates (its nearest point on an edge is found to within a few ulps, and
  // an error along the edge changes the distance only to the second order; a crossing
  // it misses has an end within the roundings of the other edge), some 1e-16 of the
  // size, far inside the allowance this carries.
  double boxReach;
  double looked;  // how far a cell's edges and its smallest gap in doubles are looked for
  double reach;   // a cell's smallest gap when nothing is nearer
};

// The distances for a proof that the outlines keep more than `bound` apart with the
// mate at `centreDistance`, the smallest gap looked for no farther than `reach`.
ProofReach ProofReachOf(double bound, double reach, double centreDistance);

struct CellVerdict {
  bool clear = true;            // no pair of edges within the bound, exactly
  double smallest = kInfinity;  // the smallest gap in doubles, at most the reach
};

// The verdict on one cell's edges: `first` the first's, `mate` the mate's sorted
// (both as the cell shows them, the mate at its centre distance).
CellVerdict ProveCell(const std::vector<Segment>& first, const SortedEdges& mate,
                      const ProofReach& reach);

// Whether every cell's outlines keep more than `bound` apart at `phase` and
// `centreDistance`, and neither outline can hold the other: each holds its own axis
// at every height and each axis lies beyond the other wheel's circle. `smallest` gets
// the smallest gap in doubles over the cells up to the first that is not clear,
// looking no farther than `reach`. Spreads the cells over `lattice.cores`.
bool ProvenClear(const Lattice& lattice, double phase, double centreDistance, double bound,
                 double reach, double& smallest);

}  // namespace torvik::parts::meshing
