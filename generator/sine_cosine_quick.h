// SPDX-License-Identifier: MIT
// The quick stage of the module's sine and cosine: a template inlined into one function per
// arithmetic (sine_cosine.cpp), so that the angles it settles make no further call.
#pragma once

#include <cstdint>

#include "generator/double_double.h"
#include "generator/short_reduction.h"
#include "generator/sine_cosine.h"
#include "generator/sine_cosine_stages.h"
#include "generator/sine_cosine_table.h"

namespace torvik::sine_cosine {

// Its result may be off by this fraction of itself: measured below 2^-70, the bound
// leaves a factor of 16, and covers the rounding of lo plus or minus the error in
// RoundSurely.
inline constexpr double kQuickRelativeError = 0x1p-66;

// 1 for a positive sign, -1 for a negative one.
inline constexpr double kUnitOfSign[2] = {1.0, -1.0};

// Sine and cosine of an angle whose magnitude is in [2^-27, kQuickLimit], or false when
// either cannot be rounded with certainty. Inlined into one function per arithmetic.
template <typename Arithmetic>
[[gnu::always_inline]] inline bool QuickSinCosWith(double angle, SineCosine& result) {
  using A = Arithmetic;
  const NearStep near = A::Reduce(__builtin_fabs(angle));

  // The angle's magnitude is q quarter turns, j steps and r: its sine is s u(t + r) and
  // its cosine c u'(t + r) for t = j steps, with u = sin, cos, sin, cos and the signs
  // s = +, +, -, - and c = +, -, -, + for q = 0 to 3. With a = u(t) and b = u'(t) from
  // the table and p = r, -r, r, -r, the sine is s (a + b p + a w + b p z) (sin r = r + r z,
  // cos r = 1 + w) and the cosine c (b - a p + b w - a p z). So the turn costs a choice
  // of table entries and signs, out of the way of the remainder's arithmetic.
  const std::uint32_t quarter = (near.steps >> 9) & 3;
  const std::uint32_t withinQuarter = near.steps & (kQuarterSteps - 1);
  // a is the sine of t for an even q and its cosine for an odd one, b the other.
  const std::uint32_t odd = quarter & 1;
  const DoubleDouble a = kStepValues[withinQuarter].value[odd];
  const DoubleDouble b = kStepValues[withinQuarter].value[odd ^ 1];
  // The signs as factors of 1 or -1 (exact), applied in floating point: moving a value
  // to the integer unit and back to flip its sign bit takes longer.
  const double p = near.r.hi * kUnitOfSign[odd];
  const double pLow = near.r.lo * kUnitOfSign[odd];
  const double sineSign = kUnitOfSign[(quarter >> 1) ^ (angle < 0 ? 1u : 0u)];
  const double cosineSign = kUnitOfSign[((quarter + 1) >> 1) & 1];

  // The products by p kept exact. |a| is 0 or about twice |b p| or more, and |b|
  // twice |a p| (t being below a quarter turn): the head sums are exact.
  const DoubleDouble bp = A::Product(b.hi, p);
  const DoubleDouble ap = A::Product(a.hi, p);
  const DoubleDouble sineHead = FastTwoSum(a.hi, bp.hi);
  const DoubleDouble cosineHead = FastTwoSum(b.hi, -ap.hi);
  // The heads' low parts come last: they wait for the heads.
  double sineTail = A::MultiplyAdd(b.hi, pLow, b.lo * p) + (a.lo + bp.lo);
  double cosineTail = A::MultiplyAdd(-a.hi, pLow, -(a.lo * p)) + (b.lo - ap.lo);

  // Close to a table point (as every angle of a tooth count that is a power of two up
  // to 128 is), w and p z are below 2^-80 and left out; otherwise both are small
  // enough for doubles, their few terms summed in pairs to shorten the chain.
  constexpr double kNearStep = 0x1p-40;
  if (!(p < kNearStep && p > -kNearStep)) {
    const double p2 = p * p;
    const double p4 = p2 * p2;
    const double z = A::MultiplyAdd(p4, A::MultiplyAdd(p2, kMinusInverse7, kInverse5.hi),
                                    p2 * kMinusInverse3.hi);
    const double w = A::MultiplyAdd(p4, A::MultiplyAdd(p2, kMinusInverse6, kInverse4.hi),
                                    p2 * kMinusInverse2.hi);
    const double pz = p * z;
    sineTail += A::MultiplyAdd(a.hi, w, b.hi * pz);
    cosineTail += A::MultiplyAdd(b.hi, w, -(a.hi * pz));
  }
  sineTail += sineHead.lo;
  cosineTail += cosineHead.lo;

  double sine = 0.0;
  double cosine = 0.0;
  const bool sineSure =
      RoundSurely({sineHead.hi, sineTail}, kQuickRelativeError, kReductionError, sine);
  const bool cosineSure =
      RoundSurely({cosineHead.hi, cosineTail}, kQuickRelativeError, kReductionError, cosine);
  result = {sine * sineSign, cosine * cosineSign};
  return sineSure && cosineSure;
}

}  // namespace torvik::sine_cosine
