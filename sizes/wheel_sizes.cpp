// SPDX-License-Identifier: MIT
#include "sizes/wheel_sizes.h"

namespace torvik::parts {

WheelScale ScaleOf(double tipRadius, double width) {
  const double radial = tipRadius / kModuleTipRadius;
  return {radial, width > 0 ? width / kModuleWidth : radial};
}

}  // namespace torvik::parts
