// SPDX-License-Identifier: MIT
// The module's own double-precision sine and cosine: the same bits on every
// platform and compiler, independent of the C library, computed with double and
// integer arithmetic only (no x87, no long double). Fused multiply-add is used where
// the processor has it; the results are correctly rounded either way, so they are the
// same bits with and without it.
#pragma once

namespace torvik {

struct SineCosine {
  double sine;
  double cosine;
};

// Sine and cosine of `angle` (radians), each correctly rounded for every finite
// angle; NaN for NaN or infinity. Expects round-to-nearest.
SineCosine SinCos(double angle);

// The last, exact stage of SinCos on its own (fixed-point evaluation from the exact
// reduced angle). SinCos reaches it only for the rare angles whose rounding the
// faster stages cannot decide; exposed so that it can be checked directly.
SineCosine SinCosByFixedPoint(double angle);

// For tests: the stages SinCos tries in turn, and the arithmetic of its first stage.
enum class SinCosStage {
  kShortcut,    // NaN, infinity, and angles below 2^-27
  kQuick,       // a short reduction and double-precision polynomials
  kClose,       // the same reduction, double-double polynomials
  kReduced,     // the exact reduction with the bits of 1/pi, double-double polynomials
  kFixedPoint,  // SinCosByFixedPoint
};
enum class SinCosArithmetic {
  kPortable,  // double operations alone
  kFused,     // fused multiply-add in the quick stage; only where the processor has it
};

// Whether this processor (and its operating system) runs fused multiply-add, so that
// SinCos uses SinCosArithmetic::kFused.
bool FusedMultiplyAddAvailable();

// SinCos with the quick stage's arithmetic chosen by the caller, telling which stage
// settled the angle. The same results as SinCos for every angle.
SineCosine SinCosTraced(double angle, SinCosArithmetic arithmetic, SinCosStage& stage);

}  // namespace torvik
