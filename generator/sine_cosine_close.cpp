// SPDX-License-Identifier: MIT
// The close stage of the module's sine and cosine, and the double-double evaluation it
// shares with the reduced stage.
#include <cstdint>

#include "generator/double_double.h"
#include "generator/short_reduction.h"
#include "generator/sine_cosine_stages.h"
#include "generator/sine_cosine_table.h"

namespace torvik::sine_cosine {

bool DoubleDoubleSinCos(std::uint32_t steps, DoubleDouble r, double absoluteError,
                        SineCosine& result) {
  // Measured below 2^-103 with the coarser table of pi/256 steps; the bound leaves a
  // factor of 250.
  constexpr double kDoubleDoubleRelativeError = 0x1p-95;

  // sin r = r (1 + z) and cos r = 1 + w with small z and w. The highest terms only need
  // double precision.
  DoubleDouble r2 = TwoProduct(r.hi, r.hi);
  r2.lo += 2.0 * r.hi * r.lo;
  r2 = FastTwoSum(r2.hi, r2.lo);
  const double x2 = r2.hi;

  const double sineTail = x2 * (kMinusInverse7 + x2 * (kInverse9 + x2 * kMinusInverse11));
  DoubleDouble z = Add(kInverse5, {sineTail, 0.0});
  z = Add(kMinusInverse3, Multiply(z, r2));
  z = Multiply(z, r2);
  const DoubleDouble sineR = Add(r, Multiply(r, z));

  const double cosineTail =
      x2 * (kMinusInverse6 + x2 * (kInverse8 + x2 * (kMinusInverse10 + x2 * kInverse12)));
  DoubleDouble w = Add(kInverse4, {cosineTail, 0.0});
  w = Add(kMinusInverse2, Multiply(w, r2));
  w = Multiply(w, r2);

  // sin(a + r) = sin a + (sin a * w + cos a * sin r), cos(a + r) likewise, for the step
  // a within the quarter turn; then the quarter turns.
  const std::uint32_t withinQuarter = steps & (kQuarterSteps - 1);
  const DoubleDouble sineA = kStepValues[withinQuarter].value[0];
  const DoubleDouble cosineA = kStepValues[withinQuarter].value[1];
  const DoubleDouble sine = Add(sineA, Add(Multiply(cosineA, sineR), Multiply(sineA, w)));
  const DoubleDouble cosine =
      Add(cosineA, Add(Multiply(cosineA, w), Negate(Multiply(sineA, sineR))));

  double roundedSine = 0.0;
  double roundedCosine = 0.0;
  if (!RoundSurely(sine, kDoubleDoubleRelativeError, absoluteError, roundedSine) ||
      !RoundSurely(cosine, kDoubleDoubleRelativeError, absoluteError, roundedCosine)) {
    return false;
  }
  result = Turn({roundedSine, roundedCosine}, steps >> 9);
  return true;
}

bool CloseSinCos(double angle, SineCosine& result) {
  const NearStep near = PortableArithmetic::Reduce(angle);
  return DoubleDoubleSinCos(near.steps, TwoSum(near.r.hi, near.r.lo), kReductionError, result);
}

}  // namespace torvik::sine_cosine
