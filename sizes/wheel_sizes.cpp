// SPDX-License-Identifier: MIT
#include "sizes/wheel_sizes.h"

namespace torvik::parts {

// Tips at 50 mm give a radial scale of about 50.39; a negative or NaN width also falls back to it.
WheelScale ScaleOf(double tipRadius, double width) {
  const double radial = tipRadius / kModuleTipRadius;
  return {radial, width > 0 ? width / kModuleWidth : radial};
}

WheelScale ScaleOf(double tipRadius, double width, int32_t type) {
  const WheelScale wheel = ScaleOf(tipRadius, width);
  // The exact comparison holds because AxialSpanOf returns kModuleWidth itself for every type but
  // the band.
  if (!(width > 0) || AxialSpanOf(type) == kModuleWidth) return wheel;
  return {wheel.radial, width / AxialSpanOf(type)};
}

// ScaleOf does not ask this itself.
std::optional<std::string> WidthRefusal(int32_t type) {
  if (type != kWireType) return std::nullopt;
  return std::string(
      "the toothed wire takes no face width: its section is round, as thick along the axis "
      "as across, and a width would flatten it; leave the width out: the tip radius sizes it");
}

}  // namespace torvik::parts
