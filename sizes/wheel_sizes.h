// SPDX-License-Identifier: MIT
// The sizes a maker gives a wheel, in millimetres, and the scales that take the
// module's grid to them: its tips lie at 0.9921875 and its faces at -0.9921875 and
// 1.0, so a wheel comes out as tall as it is wide unless its face width is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// The shapes whose extent along the axis is not the faces' span.
inline constexpr int32_t kBandType = 6;  // its square section's side along the axis
inline constexpr int32_t kWireType = 7;  // its round section's diameter
inline constexpr double kBandSection = TORVIK_BAND_SECTION;

// What a width spans along the axis of a shape of `type`, in module units: the band's
// section, whose side along the axis the width becomes; the faces' span for the rest.
constexpr double AxialSpanOf(int32_t type) {
  return type == kBandType ? kBandSection : kModuleWidth;
}

// The scale for a shape of `type` `width` mm along its axis (0: the module's
// proportions): ScaleOf for the wheels, the band's section stretched to the width.
WheelScale ScaleOf(double tipRadius, double width, int32_t type);

// Why a width along the axis cannot be given to a shape of `type`, or nothing: the
// wire, whose section is round, would become an oval that no longer rides on its
// tooth outline as a wire does.
std::optional<std::string> WidthRefusal(int32_t type);

}  // namespace torvik::parts
