// What a profile step is handed for one computed row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
#include "generator/sine_cosine.h"
#include "settings/shape_settings.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// One computed row: i < toothCycle, so toothCycle is positive here. Every angle comes
// evaluated: the generator works each one out once per call, however many rows use
// it. An angle the row's Type does not use is left as zeros.
struct ProfileRow {
  std::byte* buffer;
  int32_t bufferRow;      // g: the buffer row written, s * i
  int32_t index;          // i: the row index, which the angles follow
  SineCosine angle;       // of the row angle, (i / T) x 2 pi
  SineCosine turned;      // of row i + 4's angle, one tooth on: the helical Types
  SineCosine shifted;     // of row i + 2's angle, half a tooth on: the herringbone Types
  SineCosine corner;      // of the bore corner of row i's tooth: ring Types without BigHole
  SineCosine nextCorner;  // of the next tooth's bore corner: HelicalRing without BigHole
  double toothRadius;     // R: OuterRadius or RootRadius by the row's phase in its tooth
  double rootRadius;      // RootRadius
  int32_t columnStep;     // k: key columns are 0, k, ..., 8k
  int32_t toothCycle;     // T: row steps in a full turn
  int32_t columnCount;    // as read back from the buffer
  const ShapeSettings& settings;
};

}  // namespace torvik
