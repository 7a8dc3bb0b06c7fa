// The module's own double-precision sine and cosine: the same bits on every
// platform and compiler, independent of the C library, computed with double
// arithmetic only (no x87, no long double).
#pragma once

namespace torvik {

struct SineCosine {
  double sine;
  double cosine;
};

// Sine and cosine of `angle` (radians), each correctly rounded for |angle| up to
// a little beyond 4 pi and accurate for any finite angle; NaN for NaN or infinity.
// Expects round-to-nearest.
SineCosine SinCos(double angle);

}  // namespace torvik
