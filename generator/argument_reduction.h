// SPDX-License-Identifier: MIT
// The exact argument reduction of the module's sine and cosine: any finite angle as a
// whole number of steps of a fraction of a turn and a remainder, from the bits of 1/pi,
// in integer arithmetic; and the fixed-point format the remainder comes in.
#pragma once

#include <bit>
#include <cstdint>

namespace torvik::sine_cosine {

// Fixed-point magnitudes with 320 fraction bits and one integer limb, least significant
// limb first: value = sum of limb[i] * 2^(32 (i - 10)).
inline constexpr int kFixedFractionLimbs = 10;
inline constexpr int kFixedFractionBits = 32 * kFixedFractionLimbs;
struct Fixed {
  std::uint32_t limb[kFixedFractionLimbs + 1];
};

// The angle as a whole number of steps of pi / 2^(stepsLog2 - 1) (that is, 2^stepsLog2
// steps to a full turn) plus a remainder in [-1/2, 1/2] steps.
struct Reduction {
  std::uint32_t steps;  // nearest whole number of steps, modulo one full turn
  bool negative;        // sign of the remainder
  Fixed remainder;      // |remainder| in steps, within 2^-318
};

// Bits [position, position + 32) of the little-endian integer `limbs[0 .. count)`; bits
// outside the array read as zero, so `position` may be negative or past the end.
inline std::uint32_t Bits32(const std::uint32_t* limbs, int count, int position) {
  const int index = position >> 5;  // floor division, also for negative positions
  const int shift = position & 31;
  const std::uint64_t low = (index >= 0 && index < count) ? limbs[index] : 0;
  const std::uint64_t high = (index + 1 >= 0 && index + 1 < count) ? limbs[index + 1] : 0;
  return static_cast<std::uint32_t>(((high << 32) | low) >> shift);
}

// Bits [position, position + width) of a fixed-point value, width at most 64.
inline std::uint64_t FixedBits(const Fixed& value, int position, int width) {
  const std::uint64_t low = Bits32(value.limb, kFixedFractionLimbs + 1, position);
  const std::uint64_t high = Bits32(value.limb, kFixedFractionLimbs + 1, position + 32);
  const std::uint64_t bits = (high << 32) | low;
  return width == 64 ? bits : bits & ((std::uint64_t{1} << width) - 1);
}

// Position of the highest set bit of a nonzero fixed-point value, counted from bit 0 of limb 0.
int LeadingBit(const Fixed& value);

// Reduces a positive finite angle of at least 2^-27 with 2^stepsLog2 steps to a full turn.
// The angle is m * 2^e with a 53-bit integer m; angle * 2^(stepsLog2 - 1) / pi is m times
// a window of the bits of 1/pi, scaled. The bits of 1/pi that would only add whole turns
// are skipped, and the window reaches far enough below the binary point that the
// remainder keeps over 250 correct bits even for the doubles that fall closest to a
// multiple of a step (about 2^-62 steps away). Exact up to the final truncation.
Reduction Reduce(double angle, int stepsLog2);

// 2^e for e in [-1022, 1023], built from its bits.
inline double PowerOfTwo(int e) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52);
}

}  // namespace torvik::sine_cosine
