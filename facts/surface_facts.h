// SPDX-License-Identifier: MIT
// What a host tells its user about the surface a call made: why it cannot be
// written, why it is empty, why it is open and how to close it, and that it crosses
// itself. Each message is one line without a trailing full stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "facts/value_checks.h"

namespace torvik::facts {

// The rows of the grid and how far around the axis they reach, for given settings.
struct GridShape {
  int32_t rowCount = 0;      // 129 or 65
  int32_t computedRows = 0;  // rowCount, or about half of it with Crystal
  int32_t rowsPerTurn = 0;   // 4 x Count in 32-bit two's complement (it wraps)
  int32_t closingTeeth = 0;  // the most teeth whose wheel closes in this grid: 32, 16 or 8
  bool closes = false;       // 0 < rowsPerTurn <= computedRows - 1
};

GridShape ShapeOfGrid(const ModuleSettings& settings);

// What the host found in the grid's points, in module units. Start from {} and add
// every point of the used grid.
struct GridSummary {
  int64_t points = 0;
  int64_t nanPoints = 0;       // a coordinate is NaN
  int64_t infinitePoints = 0;  // a coordinate is infinite (and none is NaN)
  double farthest = 0;         // the largest magnitude of a finite coordinate
  double farthestAcross = 0;   // the same of x and y alone
  double farthestAlong = 0;    // the same of z alone, along the wheel's axis
};

void AddPoint(GridSummary& summary, double x, double y, double z);

// Why no file can be made of the grid: a NaN or infinite coordinate, or a
// coordinate that, scaled so that the tips lie at `tipRadiusMillimetres`, is too
// large for a float. Names the setting to blame when there is one:
//   the grid has infinite points: Depth -1e+300 is too deep
// With a face width (`widthMillimetres` above 0: the axis scaled on its own so that the
// module's faces lie that far apart), x and y are held to the tip radius's scale and z
// to the width's. Nothing when the grid can be written.
std::optional<std::string> GridProblem(const ModuleSettings& settings, const GridSummary& grid,
                                       double tipRadiusMillimetres, double widthMillimetres = 0);

// What the host measured on the surface.
struct SurfaceSummary {
  int64_t triangles = 0;
  bool closed = false;
  int64_t boundaryEdges = 0;  // edges used by one triangle
  int64_t badEdges = 0;       // edges used by more than two, or twice in one direction
};

// Why the surface has no triangle (Count 0 or less, Type above 7), e.g.
//   the surface is empty: Count 0 makes no teeth (Count must be 1 or more)
// Nothing when it has triangles.
std::optional<std::string> EmptySurfaceReason(const ModuleSettings& settings,
                                              const SurfaceSummary& surface);

// Why a surface with triangles is open, and how to close it: every cause that
// applies (too many teeth for the rows, roots on the axis, two teeth), e.g.
//   the wheel is open: its 65 rows cover 50% of a turn; Count 32 needs the
//   129-row grid: AspectRate=1, or at most 16 teeth
// Nothing when it is closed or empty.
std::optional<std::string> OpenSurfaceAdvice(const ModuleSettings& settings,
                                             const SurfaceSummary& surface);

// What to tell the user about a measured surface, in one line: EmptySurfaceReason's
// text when it has no triangle, OpenSurfaceAdvice's when it is open, nothing when it
// is closed.
std::optional<std::string> SurfaceAdvice(const ModuleSettings& settings,
                                         const SurfaceSummary& surface);

// Why no outline (SVG, DXF) can be cut from the surface: its rows stop short of a
// full turn, so the loops' ends do not meet (with what would close it), or it has no
// loop at all, e.g.
//   no outline of an open wheel: its 65 rows cover 50% of a turn; Count 32 needs the
//   129-row grid: AspectRate=1, or at most 16 teeth
// Nothing when the outline is closed.
std::optional<std::string> OutlineProblem(const ModuleSettings& settings, bool open, bool empty);

// What a flat part cut from the outline is not, for the shapes whose outline is not
// the whole part (the twisted wheels, the band, the wire); nothing for the spur wheels.
// `tipRadiusMillimetres` sizes the band's sheet, or a width along the axis
// (`widthMillimetres` above 0, which the band's section takes) is the sheet's.
std::optional<std::string> OutlineWarning(const ModuleSettings& settings,
                                          double tipRadiusMillimetres, double widthMillimetres = 0);

// The warning for a surface whose faces cross each other in `facePairs`
// pairs (more than 0), with a hint at the setting that makes them cross when one
// is known.
std::string SelfIntersectionWarning(const ModuleSettings& settings, int64_t facePairs);

}  // namespace torvik::facts
