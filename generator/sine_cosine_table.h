// SPDX-License-Identifier: MIT
// The table of the quick, the close and the reduced stage of the module's sine and
// cosine: their values at every multiple of pi/1024 of the first quarter turn.
#pragma once

#include <cstdint>

#include "generator/double_double.h"

namespace torvik::sine_cosine {

// pi / 1024, the table's step (2048 steps to a full turn, 512 to a quarter).
inline constexpr int kTableStepsLog2 = 11;
inline constexpr std::uint32_t kQuarterSteps = 512;
inline constexpr DoubleDouble kTableStep = {0x1.921fb54442d18p-9, 0x1.1a62633145c07p-63};

// sin(j pi / 1024) and cos(j pi / 1024) for j = 0 .. 512, each rounded to a double-double
// (the cosine of j steps is the sine of 512 - j), side by side: a pair is one load away.
struct StepValues {
  DoubleDouble value[2];  // sine, cosine
};
inline constexpr StepValues kStepValues[kQuarterSteps + 1] = {
#include "generator/sine_cosine_table.inc"
};

}  // namespace torvik::sine_cosine
