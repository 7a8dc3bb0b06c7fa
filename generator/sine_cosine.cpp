// SPDX-License-Identifier: MIT
// The module's own sine and cosine, correctly rounded for every finite angle, from double
// and integer arithmetic only: no long double, no C library. Correct rounding makes the
// same bits come out of every compiler, platform and floating-point unit that rounds to
// nearest, and out of both arithmetics of the quick stage (with and without fused
// multiply-add).
//
// Stages of rising precision, each tried only when the one before cannot decide the
// rounding:
// - quick (sine_cosine_quick.h): angles up to 2^13 reduced modulo pi/1024 with a three-
//   or four-part pi/1024 (short_reduction.h), sin and cos of the nearest multiple of
//   pi/1024 from a table of double-doubles (sine_cosine_table.h), corrected with short
//   polynomials of the remainder (none at all within 2^-40 of a table point); under
//   2^-70 relative error. It settles all but about one angle in 2500. Where the
//   processor has fused multiply-add it makes the exact products of this stage cheap.
// - close (sine_cosine_close.cpp): the same reduction, double-double polynomials; under
//   2^-100. It settles all but a few angles in 2^40 of those left.
// - reduced (sine_cosine_reduced.cpp): the remainder from an exact integer reduction
//   with the bits of 1/pi (argument_reduction.h; any finite angle), the same table and
//   polynomials.
// - fixed point (sine_cosine_fixed_point.cpp): the same reduction modulo pi/2 and Taylor
//   series in 320-bit fixed point, rounded from the exact bits.
// Each inexact stage tests whether every value within its error bound rounds to the
// same double, and passes the angle on otherwise. This file tries them in turn.
#include "generator/sine_cosine.h"

#include <atomic>
#include <cstdint>

#include "generator/processor_features.h"
#include "generator/short_reduction.h"
#include "generator/sine_cosine_quick.h"
#include "generator/sine_cosine_stages.h"

namespace torvik {
namespace {

using sine_cosine::CloseSinCos;
using sine_cosine::FusedArithmetic;
using sine_cosine::kQuickLimit;
using sine_cosine::PortableArithmetic;
using sine_cosine::QuickSinCosWith;
using sine_cosine::ReducedSinCos;

// Which arithmetic this processor computes with: asked on first use rather than at load,
// so that loading the module runs none of its own code. Either answer gives the same
// bits; the atomic only keeps two threads' first uses from racing on the word.
enum : uint8_t { kArithmeticUnknown, kArithmeticPortable, kArithmeticFused };
constinit std::atomic<uint8_t> gArithmetic{kArithmeticUnknown};

bool UsesFusedMultiplyAdd() {
  uint8_t arithmetic = gArithmetic.load(std::memory_order_relaxed);
  if (arithmetic == kArithmeticUnknown) {
    arithmetic = ProcessorHasFusedMultiplyAdd() ? kArithmeticFused : kArithmeticPortable;
    gArithmetic.store(arithmetic, std::memory_order_relaxed);
  }
  return arithmetic == kArithmeticFused;
}

// Every angle the quick stage leaves, or that is outside its range: the later stages in
// turn. `stage` (when not null) learns which one settled the angle.
[[gnu::noinline]] SineCosine SinCosBeyondQuick(double angle, SinCosStage* stage) {
  const auto settledBy = [stage](SinCosStage which) {
    if (stage != nullptr) *stage = which;
  };
  const double magnitude = angle < 0 ? -angle : angle;
  if (!(magnitude <= 0x1.fffffffffffffp+1023)) {  // NaN, infinity
    settledBy(SinCosStage::kShortcut);
    return {angle - angle, angle - angle};
  }
  // Below 2^-27 the next Taylor terms are under half an ulp: sin x rounds to x, cos x to 1.
  if (magnitude < 0x1p-27) {
    settledBy(SinCosStage::kShortcut);
    return {angle, 1.0};
  }
  SineCosine result{};
  if (magnitude <= kQuickLimit && CloseSinCos(magnitude, result)) {
    settledBy(SinCosStage::kClose);
  } else if (ReducedSinCos(magnitude, result)) {
    settledBy(SinCosStage::kReduced);
  } else {
    settledBy(SinCosStage::kFixedPoint);
    result = SinCosByFixedPoint(magnitude);
  }
  if (angle < 0) result.sine = -result.sine;
  return result;
}

inline bool InQuickRange(double angle) {
  const double magnitude = __builtin_fabs(angle);
  return magnitude >= 0x1p-27 && magnitude <= kQuickLimit;
}

// SinCos with one arithmetic: the quick stage inlined, the rest called.
template <typename Arithmetic>
[[gnu::always_inline]] inline SineCosine SinCosWith(double angle) {
  SineCosine result;
  if (InQuickRange(angle) && QuickSinCosWith<Arithmetic>(angle, result)) return result;
  return SinCosBeyondQuick(angle, nullptr);
}

SineCosine SinCosPortable(double angle) { return SinCosWith<PortableArithmetic>(angle); }

TORVIK_FUSED_MULTIPLY_ADD_TARGET SineCosine SinCosFused(double angle) {
  return SinCosWith<FusedArithmetic>(angle);
}

// The quick stage alone, for tracing.
bool QuickSinCosPortable(double angle, SineCosine& result) {
  return QuickSinCosWith<PortableArithmetic>(angle, result);
}

TORVIK_FUSED_MULTIPLY_ADD_TARGET bool QuickSinCosFused(double angle, SineCosine& result) {
  return QuickSinCosWith<FusedArithmetic>(angle, result);
}

}  // namespace

SineCosine SinCos(double angle) {
  return UsesFusedMultiplyAdd() ? SinCosFused(angle) : SinCosPortable(angle);
}

bool FusedMultiplyAddAvailable() { return UsesFusedMultiplyAdd(); }

SineCosine SinCosTraced(double angle, SinCosArithmetic arithmetic, SinCosStage& stage) {
  SineCosine result;
  const bool fused = arithmetic == SinCosArithmetic::kFused;
  if (InQuickRange(angle) &&
      (fused ? QuickSinCosFused(angle, result) : QuickSinCosPortable(angle, result))) {
    stage = SinCosStage::kQuick;
    return result;
  }
  return SinCosBeyondQuick(angle, &stage);
}

}  // namespace torvik
