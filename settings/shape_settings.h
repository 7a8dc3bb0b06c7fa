// The six settings of one shape, as the settings step leaves them for the generator.
#pragma once

#include <cstdint>

namespace torvik {

struct ShapeSettings {
  int32_t AspectRate = 0;  // 1: 129 rows x 9 columns; anything else: 65 x 17
  int32_t Type = 0;        // a ProfileType; below 0 acts as SpurDisc, above 7 writes no profile
  int32_t Count = 0;       // teeth; a turn takes 4 x Count rows (wrapping int32 product)
  double Depth = 0.0;      // tooth depth in 1/127 of the coordinate unit
  bool Crystal = false;    // faceted: in-between rows and columns repeat a neighbour
  bool BigHole = false;    // large round bore; the one setting that carries over between calls
};

}  // namespace torvik
