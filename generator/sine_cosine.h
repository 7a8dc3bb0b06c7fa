// The module's own double-precision sine and cosine: the same bits on every
// platform and compiler, independent of the C library, computed with double and
// integer arithmetic only (no x87, no long double, no fused multiply-add).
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

}  // namespace torvik
