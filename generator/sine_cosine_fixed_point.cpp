// SPDX-License-Identifier: MIT
// The fixed-point stage of the module's sine and cosine, SinCosByFixedPoint: the exact
// reduction modulo pi/2 and Taylor series in 320-bit fixed point, rounded from the exact
// bits.
#include <cstdint>

#include "generator/argument_reduction.h"
#include "generator/sine_cosine.h"
#include "generator/sine_cosine_stages.h"

namespace torvik {
namespace {

using sine_cosine::Fixed;
using sine_cosine::FixedBits;
using sine_cosine::kFixedFractionBits;
using sine_cosine::kFixedFractionLimbs;
using sine_cosine::LeadingBit;
using sine_cosine::PowerOfTwo;
using sine_cosine::Reduce;
using sine_cosine::Reduction;
using sine_cosine::Turn;

// pi/2 in the fixed-point format.
constexpr Fixed kHalfPi = {{0x1C6809BB, 0xA29410F3, 0x76273644, 0x04177D4C, 0x14CF98E8, 0x52049C11,
                            0x01B839A2, 0x898CC517, 0x42D18469, 0x921FB544, 0x00000001}};

// a * b, truncated to the fixed-point format.
Fixed MultiplyFixed(const Fixed& a, const Fixed& b) {
  constexpr int kLimbs = kFixedFractionLimbs + 1;
  std::uint32_t product[2 * kLimbs] = {};
  for (int i = 0; i < kLimbs; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      const std::uint64_t sum = std::uint64_t{a.limb[i]} * b.limb[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    product[i + kLimbs] = static_cast<std::uint32_t>(carry);
  }
  Fixed result{};
  for (int i = 0; i < kLimbs; ++i) result.limb[i] = product[i + kFixedFractionLimbs];
  return result;
}

// value / divisor, truncated; returns whether the quotient is nonzero.
bool DivideFixed(Fixed& value, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  bool nonzero = false;
  for (int i = kFixedFractionLimbs; i >= 0; --i) {
    const std::uint64_t current = (remainder << 32) | value.limb[i];
    value.limb[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
    nonzero = nonzero || value.limb[i] != 0;
  }
  return nonzero;
}

// sum += term, or sum -= term when `subtract`; the result stays nonnegative here.
void Accumulate(Fixed& sum, const Fixed& term, bool subtract) {
  std::uint64_t carry = 0;
  for (int i = 0; i <= kFixedFractionLimbs; ++i) {
    const std::uint64_t next = subtract ? std::uint64_t{sum.limb[i]} - term.limb[i] - carry
                                        : std::uint64_t{sum.limb[i]} + term.limb[i] + carry;
    sum.limb[i] = static_cast<std::uint32_t>(next);
    carry = subtract ? next >> 63 : next >> 32;
  }
}

// The alternating Taylor series sum of (-1)^n r^(2n + first) / (2n + first)!, first 0 for
// the cosine and 1 for the sine, until its terms vanish in the format.
Fixed TaylorFixed(const Fixed& r, std::uint32_t first) {
  const Fixed r2 = MultiplyFixed(r, r);
  Fixed term{};
  if (first == 0) {
    term.limb[kFixedFractionLimbs] = 1;
  } else {
    term = r;
  }
  Fixed sum = term;
  bool subtract = true;
  for (std::uint32_t n = first + 1;; n += 2) {
    term = MultiplyFixed(term, r2);
    if (!DivideFixed(term, n * (n + 1))) break;
    Accumulate(sum, term, subtract);
    subtract = !subtract;
  }
  return sum;
}

// A nonzero fixed-point value rounded to the nearest double, ties to even.
double RoundFixed(const Fixed& value) {
  const int lead = LeadingBit(value);
  std::uint64_t mantissa = FixedBits(value, lead - 52, 53);
  const int roundPosition = lead - 53;
  const bool roundBit = FixedBits(value, roundPosition, 1) != 0;
  bool sticky = false;
  for (int i = 0; 32 * i < roundPosition; ++i) {
    const int width = roundPosition - 32 * i < 32 ? roundPosition - 32 * i : 32;
    sticky = sticky || FixedBits(value, 32 * i, width) != 0;
  }
  if (roundBit && (sticky || (mantissa & 1) != 0)) ++mantissa;  // 2^53 is still exact
  return static_cast<double>(mantissa) * PowerOfTwo(lead - 52 - kFixedFractionBits);
}

}  // namespace

// Sine and cosine of a positive finite angle of at least 2^-27, correctly rounded from
// their exact bits. Slow; the fallback of SinCos, and its reference in tests.
SineCosine SinCosByFixedPoint(double angle) {
  constexpr int kQuarterStepsLog2 = 2;
  const Reduction reduction = Reduce(angle, kQuarterStepsLog2);
  const Fixed r = MultiplyFixed(reduction.remainder, kHalfPi);
  const double sineR = RoundFixed(TaylorFixed(r, 1)) * (reduction.negative ? -1.0 : 1.0);
  const double cosineR = RoundFixed(TaylorFixed(r, 0));
  return Turn({sineR, cosineR}, reduction.steps);
}

}  // namespace torvik
