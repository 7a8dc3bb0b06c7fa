// SPDX-License-Identifier: MIT
// What the stages of the module's sine and cosine share: the Taylor coefficients, the
// rounding test, the quarter turns, and the stages that the quick one hands on to.
#pragma once

#include <cstdint>

#include "generator/double_double.h"
#include "generator/sine_cosine.h"

namespace torvik::sine_cosine {

// Taylor coefficients 1/n! (with their signs), as double-doubles where the terms they
// weigh are large enough for the low part to matter.
inline constexpr DoubleDouble kMinusInverse3 = {-0x1.5555555555555p-3, -0x1.5555555555555p-57};
inline constexpr DoubleDouble kInverse5 = {0x1.1111111111111p-7, 0x1.1111111111111p-63};
inline constexpr double kMinusInverse7 = -0x1.a01a01a01a01ap-13;
inline constexpr double kInverse9 = 0x1.71de3a556c734p-19;
inline constexpr double kMinusInverse11 = -0x1.ae64567f544e4p-26;
inline constexpr DoubleDouble kMinusInverse2 = {-0.5, 0.0};
inline constexpr DoubleDouble kInverse4 = {0x1.5555555555555p-5, 0x1.5555555555555p-59};
inline constexpr double kMinusInverse6 = -0x1.6c16c16c16c17p-10;
inline constexpr double kInverse8 = 0x1.a01a01a01a01ap-16;
inline constexpr double kMinusInverse10 = -0x1.27e4fb7789f5cp-22;
inline constexpr double kInverse12 = 0x1.1eed8eff8d898p-29;

// Rounds hi + lo to a double when every value within `relativeError` of it, and
// `absoluteError` more, rounds the same way; false otherwise. `lo` may be far larger
// than an ulp of `hi` (the quick stage's is up to 2^-19 of it): the bounds then cover
// the rounding of lo plus or minus the error, under 2^-72 of hi.
inline bool RoundSurely(DoubleDouble value, double relativeError, double absoluteError,
                        double& rounded) {
  const double error = __builtin_fabs(value.hi) * relativeError + absoluteError;
  // Rounding is monotonic, so the two ends of the interval decide for all of it.
  const double above = value.hi + (value.lo + error);
  const double below = value.hi + (value.lo - error);
  rounded = above;
  return above == below;
}

// Sine and cosine of a + q pi/2 from those of a. Selected through tables rather than
// branches, since the quarter turn is as good as random from one call to the next.
inline SineCosine Turn(SineCosine a, std::uint32_t quarterTurns) {
  const double pair[2] = {a.sine, a.cosine};
  constexpr double kSign[4] = {1.0, 1.0, -1.0, -1.0};
  const std::uint32_t q = quarterTurns & 3;
  return {pair[q & 1] * kSign[q], pair[(q + 1) & 1] * kSign[(q + 1) & 3]};
}

// Sine and cosine of steps pi/1024 + r, for |r| up to a little over pi/2048, in
// double-double arithmetic: under 2^-100 relative error beyond what r's own error
// brings. False when either cannot be rounded with certainty, given that r is off by
// up to `absoluteError`. The close and the reduced stage's evaluation.
bool DoubleDoubleSinCos(std::uint32_t steps, DoubleDouble r, double absoluteError,
                        SineCosine& result);

// The close stage: the quick stage's angles (positive, in [2^-27, kQuickLimit]) again, in
// double-double precision from the same reduction; false when either the sine or the
// cosine cannot be rounded with certainty.
bool CloseSinCos(double angle, SineCosine& result);

// The reduced stage: sine and cosine of a positive finite angle of at least 2^-27 from its
// exact reduction, or false when either cannot be rounded with certainty from
// double-double precision.
bool ReducedSinCos(double angle, SineCosine& result);

}  // namespace torvik::sine_cosine
