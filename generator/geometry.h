// SPDX-License-Identifier: MIT
// The wheel's fixed values, which the frame and every profile share, and the three
// values of a call that follow from the settings alone: the root radius, the tooth
// cycle and the tooth radius of a row.
#pragma once

#include <cstdint>

#include "torvik/torvik_plugin.h"

namespace torvik {

inline constexpr double OuterRadius = TORVIK_OUTER_RADIUS;  // tooth tips, 127/128
// The faces: the bottom at -127/128, the top at 1 rather than 127/128, so that the wheel
// is 1/128 taller above z = 0 than below and halfway up the rim lies at z = 1/256. These
// heights are part of the grid every host receives: evening them out would move every
// point of the top face.
inline constexpr double BottomZ = TORVIK_BOTTOM_Z;
inline constexpr double TopZ = TORVIK_TOP_Z;
inline constexpr double kMiddleZ = 0.0;
inline constexpr double kFullTurn = TORVIK_FULL_TURN;
inline constexpr double kDepthScale =
    TORVIK_DEPTH_UNITS;  // Depth counts in 1/127 of the coordinate unit

// A profile's key columns are 0, k, ..., 8k for the column step k; in the grid with
// k = 2 the columns between them are filled afterwards.
inline constexpr int32_t kKeyColumns = 9;

// One tooth spans four row steps: two at the tip radius, then two at the root radius.
inline constexpr int32_t kRowsPerTooth = TORVIK_ROWS_PER_TOOTH;
inline constexpr int32_t kTipRowsPerTooth = 2;
// The helical top lies one tooth on, the herringbone middle half a tooth on.
inline constexpr int32_t kTurnedSteps = kRowsPerTooth;
inline constexpr int32_t kShiftedSteps = kRowsPerTooth / 2;

// RootRadius: OuterRadius less the depth, never below 0 (no upper bound).
inline double RootRadiusOf(double depth) {
  const double rootRadius = OuterRadius - depth / kDepthScale;
  return rootRadius <= 0.0 ? 0.0 : rootRadius;
}

// ToothCycle T: the row steps of a full turn, 4 x Count keeping its low 32 bits as
// two's-complement hardware gives it (1073741825 teeth give 4, 1073741824 give 0).
inline int32_t ToothCycleOf(int32_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(kRowsPerTooth));
}

// Whether row index i >= 0 is one of the first two rows of its tooth, which lie at the
// tip radius. Unsigned, so that the remainder by a power of two is a mask.
inline bool IsTipRow(int32_t index) {
  return static_cast<uint32_t>(index) % static_cast<uint32_t>(kRowsPerTooth) <
         static_cast<uint32_t>(kTipRowsPerTooth);
}

// The tooth of row index i >= 0: rows 4t to 4t + 3 belong to tooth t.
inline int32_t ToothOf(int32_t index) {
  return static_cast<int32_t>(static_cast<uint32_t>(index) / static_cast<uint32_t>(kRowsPerTooth));
}

// R of row index i >= 0: the tip radius in the first two rows of each tooth, the root
// radius in the other two.
inline double ToothRadiusOf(int32_t index, double rootRadius) {
  return IsTipRow(index) ? OuterRadius : rootRadius;
}

}  // namespace torvik
