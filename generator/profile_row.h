// What a profile step is handed for one computed row, and the fixed values that the
// frame and the profiles share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "generator/sine_cosine.h"
#include "settings/shape_settings.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

inline constexpr double OuterRadius = 0.9921875;  // tooth tips, 127/128
inline constexpr double BottomZ = -0.9921875;
inline constexpr double TopZ = 1.0;  // deliberately not 0.9921875
inline constexpr double kMiddleZ = 0.0;
inline constexpr double kFullTurn = 6.283185307179586;

// One computed row: i < toothCycle, so toothCycle is positive here. Every angle comes
// evaluated: the generator works each one out once per call, however many rows use
// it. An angle the row's Type does not use is left as zeros.
struct ProfileRow {
  std::byte* buffer;
  int32_t bufferRow;      // g: the buffer row written, s * i
  int32_t index;          // i: the row index, which the angles follow
  SineCosine angle;       // of the row angle, TurnAngle(i, T)
  SineCosine turned;      // of TurnAngle(i + 4, T), one tooth on: the helical Types
  SineCosine shifted;     // of TurnAngle(i + 2, T), half a tooth on: the herringbone Types
  SineCosine corner;      // of the bore corner of row i's tooth: ring Types without BigHole
  SineCosine nextCorner;  // of the next tooth's bore corner: HelicalRing without BigHole
  double toothRadius;     // R: OuterRadius or RootRadius by the row's phase in its tooth
  double rootRadius;      // RootRadius
  int32_t columnStep;     // k: key columns are 0, k, ..., 8k
  int32_t toothCycle;     // T: row steps in a full turn
  int32_t columnCount;    // as read back from the buffer
  const ShapeSettings& settings;
};

// The angle `step` row steps on from angle 0: (step / T) * 2 pi, the division first.
inline double TurnAngle(int32_t step, int32_t toothCycle) {
  return static_cast<double>(step) / static_cast<double>(toothCycle) * kFullTurn;
}

// The angle of the bore corner of tooth `tooth` (rows 4 x tooth to 4 x tooth + 3):
// (tooth + 0.375) / Count * 2 pi, in that order: the middle of its four rows. Count
// is not 0 wherever a row reaches its profile (4 x Count is positive).
inline double BoreCornerAngle(int32_t tooth, int32_t count) {
  constexpr double kCornerInTooth = 0.375;
  return (static_cast<double>(tooth) + kCornerInTooth) / static_cast<double>(count) * kFullTurn;
}

// Column `to` of `row` := (column `left` + column `right`) / 2, coordinate by coordinate.
inline void PutMidpoint(std::byte* buffer, int32_t row, int32_t left, int32_t right, int32_t to) {
  const MeshPoint a = LoadPoint(buffer, row, left);
  const MeshPoint b = LoadPoint(buffer, row, right);
  StorePoint(buffer, row, to, MeshPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0});
}

}  // namespace torvik
