// SPDX-License-Identifier: MIT
// Where the mate stands: the phase that lets the two wheels' teeth interleave and the
// smallest centre distance at which the two solids never overlap while the first
// turns through one pitch and the mate turns back by the ratio, checked with exact
// predicates.
//
// Both wheels are looked at in sections across the axis: the outer outline of each
// mesh at a height (a solid lies inside it). The straight Types are extrusions, so one
// section holds at every height; the twisted ones are cut at several. The search uses
// plain doubles; the proof then checks, at every pose and height of a lattice, with
// CGAL's exact predicates on the sections' doubles, that the two outlines keep more
// than `missedMotion` apart and that neither lies inside the other. What the lattice
// can miss is bounded so:
//   - Poses: seen from the first wheel, the mate turns by (1 + ratio) x the first's
//     angle about the pitch point Q, so between poses a step of d apart every mate
//     point that can come near the first moves by at most (1 + ratio) rho d / 2 to
//     the nearest checked pose, rho the farthest such point from Q: the corner of the
//     lens where the two tip circles (the first's grown by a margin) cross.
//   - Heights: a section's corners run along the mesh's edges as the height changes.
//     Turned back by the wheel's own twist (one tooth over the width, or half a tooth
//     to the middle), a corner moves at most V' per millimetre of height (the largest
//     such speed over every edge, taken at its ends, where it is largest); a section
//     lies within V' h / 2 of the nearest checked one h apart, and the pair's twists
//     are matched, so that turning both back is the same as moving to another pose.
//   - Rounding: the rotated and cut doubles lie within 1e-9 of the sizes of the exact
//     ones, added on top.
// A cell whose outlines keep more than the sum of the three apart therefore proves the
// motion between it and its neighbours clear.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "parts/mate.h"

namespace torvik::parts {

struct PairGeometry {
  mesh::Mesh first;  // mm, its axis the Z axis, at rest
  mesh::Mesh mate;   // mm, its axis the Z axis, mirrored when of the opposite hand, not turned
  int32_t firstTeeth = 0;
  int32_t mateTeeth = 0;
  Twist twist = Twist::kStraight;  // both wheels'; the mate's runs the other way when mirrored
  bool mateMirrored = false;
  double bottom = 0;  // the faces' heights, mm (both wheels share them)
  double middle = 0;  // the herringbone's turning height, mm
  double top = 0;
  double depth = 0;     // the teeth's depth, mm
  double firstTip = 0;  // nominal tip radii, mm
  double mateTip = 0;
  double firstPitchRadius = 0;  // mm: the first's mid-depth radius, where backlash is an arc
};

// What a maker asks of the pair beyond clearing: room for a printer's error. Both 0
// is today's pair, standing as near as can be proven.
struct Fit {
  double clearance = 0;  // mm: every gap between the two, at every pose, at least this
  // mm of arc on the first's pitch circle: at every pose the first, the mate held
  // still, turns from touching it on one flank to touching it on the other through
  // at least this
  double backlash = 0;
};

inline bool Asked(const Fit& fit) { return fit.clearance > 0 || fit.backlash > 0; }

struct Meshing {
  double centreDistance = 0;  // mm between the axes; the mate's axis stands at (centreDistance, 0)
  double phase =
      0;  // radians: the mate's turn at rest; at the first's angle a it is phase - ratio a
  double ratio = 0;         // first's teeth / mate's teeth
  double engagement = 0;    // (firstTip + mateTip - centreDistance) / depth
  double clearance = 0;     // mm: the smallest gap found between the outlines at the checked cells
  double missedMotion = 0;  // mm: what the lattice can miss, the bound the gaps exceed
  int32_t poses = 0;        // per pitch of the first wheel
  int32_t heights = 0;
  bool proven = false;  // every cell's gap exceeds missedMotion by exact predicates
  // With a fit asked (0, and true, without one):
  double backlash =
      0;              // mm of arc on the first's pitch circle: the play found at the tightest pose
  double growth = 0;  // mm: the centre distance over the pair's with neither
  bool fitTight = true;    // the clearance or the backlash found within FitTolerance of the asked
  bool fitReached = true;  // false: no centre distance gives the fit before the teeth part
  double largestClearance = 0;  // mm, when not reached: the most that a centre distance gives
  double largestBacklash = 0;   // mm, when not reached: the most with the asked clearance
};

// The pair of `pair` standing as near as can be proven while clearing by the fit.
// Nothing is proven (a Meshing of {}) for a pair without teeth on both wheels, a depth
// and tips that are positive doubles, faces apart, and triangles in both meshes.
Meshing FindMeshing(const PairGeometry& pair, const Fit& fit = {});

// A mate proven clear engages when its tips stand inside the first's tip circle (an
// engagement above 0) and the teeth are deeper than what the checks can miss: teeth
// shallower than that are pushed out past each other, or are no teeth at all (a
// Depth near 0, whose faceted rims overlap the tip circles by more than the depth),
// and neither wheel drives the other. Every host refuses such a pair in these words
// (the parts library's text for TORVIK_PARTS_NOT_ENGAGED).
inline constexpr const char* kNeverEngages =
    "the mate never engages: the teeth are shallower than what the checks can miss, so where "
    "the mate is proven clear its teeth do not reach into the wheel's (a larger Depth)";

bool Engages(const Meshing& meshing, double depth);

// Where the mate of `plan` stands beside the first wheel, from both wheels' meshes in
// the module's units (as the module's grids give them) and the first's scale: the
// pair's geometry in millimetres, the mate mirrored when of the opposite hand.
Meshing MeshPair(const WheelSettings& first, const WheelScale& firstScale, const MatePlan& plan,
                 const mesh::Mesh& firstMesh, const mesh::Mesh& mateMesh, const Fit& fit = {});

}  // namespace torvik::parts
