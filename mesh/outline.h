// SPDX-License-Identifier: MIT
// The wheel seen along its axis, as a laser cutter or a CNC router takes it: closed
// loops in the plane, made of the module's own points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/grid.h"

namespace torvik::mesh {

struct OutlinePoint {
  double x;
  double y;
};

using OutlineLoop = std::vector<OutlinePoint>;  // closed: the last point joins the first

struct Outline {
  // The tooth outline, counter-clockwise seen from +Z (the rows' order around the axis).
  OutlineLoop outer;
  // Of a closed cross-section only (the rings' bore, the band's and the wire's inner
  // side): clockwise, so that the signed areas of the two loops add up to the part's.
  // Empty for a disc, and where the bore closes onto the axis.
  OutlineLoop inner;
  // The rows stop short of a full turn (more teeth than the grid closes): the loops'
  // ends do not meet, and no part can be cut from them.
  bool open = false;
};

// One point of each row for each loop, the rows in order, welded as the meshes are
// (-0.0 is 0.0, a point equal to the one before it is the same point, and the
// closing row that repeats the first is dropped). A row's points at its largest z
// are its top face: the outer point is the one of largest radius among them and the
// inner one of smallest. A row whose largest z is one point alone has no flat top
// (the wire's round section): then the whole row's outermost and innermost points
// are taken, the silhouette seen along the axis. So a spur wheel's outline is the
// part, the twisted wheels' is their top face, and the band's and the wire's are the
// edges seen from above. A loop of fewer than three points is left out.
Outline GridOutline(const Grid& grid);

// What a maker reads off a part before cutting it, measured on its loops.
struct OutlineNotes {
  double tipDiameter = 0;   // of the outer loop's farthest point
  double rootDiameter = 0;  // of its nearest point
  int32_t teeth = 0;        // runs of the outer loop beyond the middle of the two; 0 without teeth
  bool hasInner = false;
  bool innerRound = false;  // every inner point at one distance from the axis: a bore
  double innerLargest = 0;  // diameters of the inner loop's farthest and nearest points
  double innerSmallest = 0;
};

// One part of a drawing: the outline scaled so that the module's tip radius becomes
// tipRadiusMillimetres, its axis at the origin. A drawing of several parts (a pair:
// parts::PlacedOutline) places each where it stands and names it.
struct OutlinePart {
  std::vector<OutlineLoop> loops;  // millimetres: the outer loop, then the inner one if any
  OutlinePoint centre{0, 0};       // where its axis stands
  std::string name;                // prefixes the part's ids and layers ("mate-outer"); "" for none
  // Where `loops` are a tool path rather than the part (a kerf compensated): the part's
  // own measures, taken before. Nothing: the loops' measures.
  std::optional<OutlineNotes> notes;
};

OutlinePart ScaleOutline(const Outline& outline, double tipRadiusMillimetres);

OutlineNotes NotesOf(const OutlinePart& part);

}  // namespace torvik::mesh
