// SPDX-License-Identifier: MIT
#include "generator/argument_reduction.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace torvik::sine_cosine {
namespace {

// The bits of 1/pi after the binary point, 32 at a time, most significant first:
// 1/pi = sum of kInverseOfPi[n] * 2^(-32 (n + 1)). Enough for the largest finite double.
constexpr std::uint32_t kInverseOfPi[] = {
    0x517CC1B7, 0x27220A94, 0xFE13ABE8, 0xFA9A6EE0, 0x6DB14ACC, 0x9E21C820, 0xFF28B1D5, 0xEF5DE2B0,
    0xDB92371D, 0x2126E970, 0x03249775, 0x04E8C90E, 0x7F0EF58E, 0x5894D39F, 0x74411AFA, 0x975DA242,
    0x74CE3813, 0x5A2FBF20, 0x9CC8EB1C, 0xC1A99CFA, 0x4E422FC5, 0xDEFC941D, 0x8FFC4BFF, 0xEF02CC07,
    0xF79788C5, 0xAD05368F, 0xB69B3F67, 0x93E584DB, 0xA7A31FB3, 0x4F2FF516, 0xBA93DD63, 0xF5F2F8BD,
    0x9E839CFB, 0xC5294975, 0x35FDAFD8, 0x8FC6AE84, 0x2B019823, 0x7E3DB5D5, 0xF867DE10, 0x4D7A1B0E,
    0xD4F1C8B0, 0xAF730D84, 0x32CCC2AF, 0x8A503420, 0x46FFEC40, 0x26B99398, 0x83030AAB, 0x6539D464,
};

// Limbs of 1/pi that one reduction multiplies by.
constexpr int kWindowLimbs = 13;

}  // namespace

int LeadingBit(const Fixed& value) {
  int index = kFixedFractionLimbs;
  while (index > 0 && value.limb[index] == 0) --index;
  return 32 * index + 31 - std::countl_zero(value.limb[index]);
}

Reduction Reduce(double angle, int stepsLog2) {
  const auto bits = std::bit_cast<std::uint64_t>(angle);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int exponent = static_cast<int>(bits >> 52) - 1075;
  const int scaleLog2 = stepsLog2 - 1;
  // Bit n of 1/pi contributes m * 2^(exponent + scaleLog2 - n), a whole number of turns
  // once that is a multiple of 2^stepsLog2, that is for n <= exponent - 1.
  const int firstLimb = exponent > 32 ? (exponent - 1) / 32 : 0;

  constexpr int kProductLimbs = kWindowLimbs + 2;
  std::uint32_t product[static_cast<std::size_t>(kProductLimbs)] = {};
  const std::uint64_t mantissaLow = mantissa & 0xFFFFFFFFu;
  const std::uint64_t mantissaHigh = mantissa >> 32;
  std::uint64_t carry = 0;
  for (int t = 0; t < kWindowLimbs; ++t) {
    const std::uint64_t sum = mantissaLow * kInverseOfPi[firstLimb + kWindowLimbs - 1 - t] + carry;
    product[t] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  product[kWindowLimbs] = static_cast<std::uint32_t>(carry);
  carry = 0;
  for (int t = 0; t < kWindowLimbs; ++t) {
    const std::uint64_t sum =
        mantissaHigh * kInverseOfPi[firstLimb + kWindowLimbs - 1 - t] + product[t + 1] + carry;
    product[t + 1] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  product[kWindowLimbs + 1] = static_cast<std::uint32_t>(carry);

  // The product counts in units of 2^-fractionBits steps.
  const int fractionBits = 32 * (firstLimb + kWindowLimbs) - exponent - scaleLog2;
  Reduction result{};
  for (int i = 0; i < kFixedFractionLimbs; ++i) {
    result.remainder.limb[i] =
        Bits32(product, kProductLimbs, fractionBits - kFixedFractionBits + 32 * i);
  }
  result.steps = Bits32(product, kProductLimbs, fractionBits);
  if (result.remainder.limb[kFixedFractionLimbs - 1] >> 31) {  // half a step or more: round up
    ++result.steps;
    result.negative = true;
    std::uint64_t borrow = 0;
    for (int i = 0; i < kFixedFractionLimbs; ++i) {
      const std::uint64_t difference = 0 - std::uint64_t{result.remainder.limb[i]} - borrow;
      result.remainder.limb[i] = static_cast<std::uint32_t>(difference);
      borrow = difference >> 63;
    }
  }
  result.steps &= (std::uint32_t{1} << stepsLog2) - 1;
  return result;
}

}  // namespace torvik::sine_cosine
