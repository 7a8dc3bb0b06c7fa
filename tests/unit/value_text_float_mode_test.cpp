// SPDX-License-Identifier: MIT
// The decimal rule in hostile floating-point modes of the x86-64 SSE unit: the
// result is the one of round-to-nearest, and the caller's mode comes back unchanged.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "settings/value_text.h"

namespace torvik {
namespace {

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The thread's floating-point mode neither changes the result nor is changed by the
// call. Texts chosen so that a conversion in a directed mode, or with flush-to-zero,
// would round differently.
constexpr std::u16string_view kModeTexts[] = {
    u"0.1",
    u"0.3",
    u"1.7",
    u"3.14159",
    u"123.456",
    u"2.5e-5",
    u"9.87654321e-20",
    u"1e23",
    u"2.2250738585072011e-308",
    u"4.9e-324",
    u"7.0e-310",
    u"1.7976931348623158e308",
    u"1e400",
    u"1e-400",
    u"-0.1",
    u"20",
    u"-999999999999999",
    u"9007199254740993",
};

TEST(ReadDecimal, GivesTheSameBitsInEveryRoundingModeAndRestoresIt) {
  std::optional<double> nearest[std::size(kModeTexts)];
  for (std::size_t i = 0; i < std::size(kModeTexts); ++i)
    nearest[i] = ReadDecimal(kModeTexts[i], u'.');

  const int saved = std::fegetround();
  const unsigned savedCsr = _mm_getcsr();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE("rounding mode " + std::to_string(mode));
    ASSERT_EQ(std::fesetround(mode), 0);
    const unsigned before = _mm_getcsr();
    for (std::size_t i = 0; i < std::size(kModeTexts); ++i) {
      SCOPED_TRACE(Narrow(kModeTexts[i]));
      const std::optional<double> actual = ReadDecimal(kModeTexts[i], u'.');
      EXPECT_EQ(_mm_getcsr(), before);
      ASSERT_EQ(actual.has_value(), nearest[i].has_value());
      if (actual) {
        EXPECT_EQ(Bits(*actual), Bits(*nearest[i]));
      }
    }
    EXPECT_EQ(std::fegetround(), mode);
  }
  std::fesetround(saved);
  _mm_setcsr(savedCsr);
}

TEST(ReadDecimal, IgnoresFlushToZeroAndRaisedFlags) {
  constexpr unsigned kAllMasked = 0x1F80u;
  constexpr unsigned kTowardZero = 0x6000u;
  constexpr unsigned kFlushToZero = 0x8000u;
  constexpr unsigned kDenormalsAreZero = 0x0040u;
  constexpr unsigned kInexactAndOverflowRaised = 0x0028u;
  constexpr unsigned kHostileModes[] = {
      kAllMasked | kFlushToZero | kDenormalsAreZero,
      kAllMasked | kTowardZero | kFlushToZero | kDenormalsAreZero | kInexactAndOverflowRaised,
  };
  std::optional<double> nearest[std::size(kModeTexts)];
  for (std::size_t i = 0; i < std::size(kModeTexts); ++i)
    nearest[i] = ReadDecimal(kModeTexts[i], u'.');

  const unsigned savedCsr = _mm_getcsr();
  for (unsigned csr : kHostileModes) {
    SCOPED_TRACE("MXCSR " + std::to_string(csr));
    for (std::size_t i = 0; i < std::size(kModeTexts); ++i) {
      SCOPED_TRACE(Narrow(kModeTexts[i]));
      _mm_setcsr(csr);
      const std::optional<double> actual = ReadDecimal(kModeTexts[i], u'.');
      const unsigned after = _mm_getcsr();
      _mm_setcsr(savedCsr);
      EXPECT_EQ(after, csr);
      ASSERT_EQ(actual.has_value(), nearest[i].has_value());
      if (actual) {
        EXPECT_EQ(Bits(*actual), Bits(*nearest[i]));
      }
    }
  }
}

}  // namespace
}  // namespace torvik
