// SPDX-License-Identifier: MIT
// The reduced stage of the module's sine and cosine: the remainder of the exact reduction,
// evaluated in double-double precision as the close stage evaluates its own.
#include <cstdint>

#include "generator/argument_reduction.h"
#include "generator/double_double.h"
#include "generator/sine_cosine_stages.h"
#include "generator/sine_cosine_table.h"

namespace torvik::sine_cosine {

bool ReducedSinCos(double angle, SineCosine& result) {
  const Reduction reduction = Reduce(angle, kTableStepsLog2);

  // The remainder in steps as a double-double from its top 106 bits (ample after the
  // leading zeros of an angle close to a step), then in radians.
  const int lead = LeadingBit(reduction.remainder);
  const double top = static_cast<double>(FixedBits(reduction.remainder, lead - 52, 53));
  const double next = static_cast<double>(FixedBits(reduction.remainder, lead - 105, 53));
  const double last = static_cast<double>(FixedBits(reduction.remainder, lead - 158, 53));
  const int scale = lead - 52 - kFixedFractionBits;
  const DoubleDouble fraction = {top * PowerOfTwo(scale),
                                 next * PowerOfTwo(scale - 53) + last * PowerOfTwo(scale - 106)};
  DoubleDouble r = Multiply(fraction, kTableStep);
  if (reduction.negative) r = Negate(r);
  return DoubleDoubleSinCos(reduction.steps, r, 0.0, result);
}

}  // namespace torvik::sine_cosine
