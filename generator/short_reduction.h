// SPDX-License-Identifier: MIT
// The short argument reduction of the quick and the close stage of the module's sine and
// cosine: an angle of at most kQuickLimit modulo pi/1024, in one arithmetic with fused
// multiply-add and one without.
#pragma once

#include <bit>
#include <cstdint>

#include "generator/double_double.h"

namespace torvik::sine_cosine {

// Angles up to this bound take the quick stage; the reductions' products stay exact.
inline constexpr double kQuickLimit = 0x1p13;
inline constexpr double kInverseStep = 0x1.45f306dc9c883p+8;  // 1024 / pi
// Rounds a nonnegative double below 2^51 to a whole number, kept in the low bits.
inline constexpr double kRoundingShift = 0x1.8p52;
// How far the short reductions' remainder may be from the exact one: under 2^-134 plus
// 2^-104 of the remainder (the latter is left to the stages' relative bounds).
inline constexpr double kReductionError = 0x1p-132;

// An angle as a whole number of table steps and a remainder r = r.hi + r.lo, not
// normalised, |r| at most a little over pi/2048.
struct NearStep {
  std::uint32_t steps;  // modulo a full turn
  DoubleDouble r;
};

// The nearest whole number of steps to an angle of at most kQuickLimit, as a double and
// in the low bits of `shifted`.
struct StepCount {
  double k;
  std::uint32_t steps;
};
inline StepCount StepsOf(double shifted) {
  return {shifted - kRoundingShift,
          static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(shifted)) & 2047u};
}

// Without fused multiply-add: pi/1024 in four parts, the first three of 31 bits each, so
// that k times any of them is exact for k < 2^22 (k is below 2^21.4 here). The first
// difference is exact (both terms are multiples of 2^-62 or more and the difference is
// below 2^-9), the next two are kept exactly, and the sum of their errors is exact
// (multiples of 2^-104 below 2^-61); only k times the last part and the last
// difference are rounded.
struct PortableArithmetic {
  static NearStep Reduce(double angle) {
    constexpr double kStepPart1 = 0x1.921fb544p-9;
    constexpr double kStepPart2 = 0x1.0b4611a4p-43;
    constexpr double kStepPart3 = 0x1.13198a2cp-74;
    constexpr double kStepPart4 = 0x1.01b839a25204ap-105;
    const StepCount count = StepsOf(angle * kInverseStep + kRoundingShift);
    const double k = count.k;
    const DoubleDouble first = TwoSum(angle - k * kStepPart1, -(k * kStepPart2));
    const DoubleDouble second = TwoSum(first.hi, -(k * kStepPart3));
    return {count.steps, {second.hi, (first.lo + second.lo) - k * kStepPart4}};
  }
  static DoubleDouble Product(double a, double b) { return TwoProduct(a, b); }
  static double MultiplyAdd(double a, double b, double c) { return a * b + c; }
};

// With fused multiply-add: pi/1024 in three doubles. angle - k P1 is exact in one fused
// operation (a multiple of 2^-62 or more below 2^-9), k P2 is split exactly, and only
// k P3 and the low part's sums are rounded.
struct FusedArithmetic {
  [[gnu::always_inline]] static NearStep Reduce(double angle) {
    constexpr double kStepPart1 = 0x1.921fb54442d18p-9;
    constexpr double kStepPart2 = 0x1.1a62633145c07p-63;
    constexpr double kStepPart3 = -0x1.f1976b7ed8fbcp-119;
    const StepCount count = StepsOf(__builtin_fma(angle, kInverseStep, kRoundingShift));
    const double k = count.k;
    const double r0 = __builtin_fma(-k, kStepPart1, angle);
    const DoubleDouble p = Product(k, kStepPart2);
    const DoubleDouble s = TwoSum(r0, -p.hi);
    return {count.steps, {s.hi, __builtin_fma(-k, kStepPart3, s.lo - p.lo)}};
  }
  [[gnu::always_inline]] static DoubleDouble Product(double a, double b) {
    const double product = a * b;
    return {product, __builtin_fma(a, b, -product)};
  }
  [[gnu::always_inline]] static double MultiplyAdd(double a, double b, double c) {
    return __builtin_fma(a, b, c);
  }
};

}  // namespace torvik::sine_cosine
