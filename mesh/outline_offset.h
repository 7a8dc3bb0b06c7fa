// SPDX-License-Identifier: MIT
// Kerf compensation: the path a cutting beam follows so that the part it leaves is the
// part drawn. A beam `kerf` millimetres wide burns away half of that on each side of
// its path, so the path runs kerf / 2 outside the outer loop and kerf / 2 inside every
// inner one (the bores), rounding the part's convex corners as a round beam does.
#pragma once

#include <optional>
#include <string>

#include "mesh/outline.h"
#include "mesh/outline_files.h"

namespace torvik::mesh {

// The farthest a round join's chords stray from the arc they stand for, in millimetres.
inline constexpr double kKerfArcTolerance = 0.004;

// Why `kerf` is no kerf: negative or not finite. Nothing for 0 or more.
std::optional<std::string> KerfValueProblem(double kerf);

// Replaces the drawing's loops by their tool paths for a beam `kerf` mm wide, each
// part's notes (the sizes --annotate states) still measured on the part, and keeps the
// kerf for the notes. A kerf of 0 leaves the drawing as it is. The reason, with the
// drawing left as it was, when a path would not cut its part: a bore that closes, a
// gap between teeth narrower than the beam, a loop that splits or vanishes, an
// outline that crosses itself.
std::optional<std::string> CompensateKerf(OutlineDrawing& drawing, double kerf);

}  // namespace torvik::mesh
