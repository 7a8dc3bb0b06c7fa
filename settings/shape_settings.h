// SPDX-License-Identifier: MIT
// The six settings of one shape, as the settings step leaves them for the generator.
#pragma once

#include <cstdint>

namespace torvik {

// What Count and Depth are when the settings file does not set them (or not
// readably): the settings step starts each call from these. The hosts tell their
// users the same texts (facts/setting_keys.h).
inline constexpr int32_t kDefaultCount = 32;
inline constexpr double kDefaultDepth = 20.0;

struct ShapeSettings {
  int32_t AspectRate = 0;  // 1: 129 rows x 9 columns; anything else: 65 x 17
  int32_t Type = 0;        // a ProfileType; below 0 acts as SpurDisc, above 7 writes no profile
  int32_t Count = 0;       // teeth; a turn takes 4 x Count rows (wrapping int32 product)
  double Depth = 0.0;      // tooth depth in 1/127 of the coordinate unit
  bool Crystal = false;    // faceted: in-between rows and columns repeat a neighbour
  bool BigHole = false;    // large round bore; the one setting that carries over between calls
};

}  // namespace torvik
