// SPDX-License-Identifier: MIT
// The sizes a maker gives a wheel, in millimetres, and the scales that take the
// module's grid to them: its tips lie at 0.9921875 and its faces at -0.9921875 and
// 1.0, so a wheel comes out as tall as it is wide unless its face width is given.
#pragma once

#include "torvik/torvik_plugin.h"

namespace torvik::parts {

inline constexpr double kModuleTipRadius = TORVIK_OUTER_RADIUS;
inline constexpr double kModuleBottom = TORVIK_BOTTOM_Z;
inline constexpr double kModuleMiddle = 0.0;  // the herringbone's turning height
inline constexpr double kModuleTop = TORVIK_TOP_Z;
inline constexpr double kModuleWidth = kModuleTop - kModuleBottom;  // 1.9921875
inline constexpr double kDepthUnits = TORVIK_DEPTH_UNITS;  // Depth counts in 1/127 of the unit

// Millimetres per module unit across the axis and along it. Both are positive, so
// a scaled mesh keeps its faces turned outwards.
struct WheelScale {
  double radial = 0;
  double axial = 0;
};

// The scale for tips at `tipRadius` mm and a face width of `width` mm; a width of 0
// keeps the module's proportions (the axis scaled as the radius).
WheelScale ScaleOf(double tipRadius, double width);

}  // namespace torvik::parts
