// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/value_text.h"

namespace torvik {
namespace {

// Results that raise each exception in a conversion: inexact, underflow to a subnormal
// and to zero, overflow.
constexpr std::u16string_view kTrapTexts[] = {
    u"0.1",      u"3.14159", u"9.87654321e-20",         u"7.0e-310",
    u"4.9e-324", u"1e-400",  u"1.7976931348623158e308", u"1e400",
    u"-2.5e-5",
};

// A host that traps floating-point exceptions: a conversion that let one through would
// stop the process with SIGFPE.
TEST(ReadDecimal, RunsWithTheHostsExceptionsUnmasked) {
  constexpr std::size_t kCount = std::size(kTrapTexts);
  std::optional<double> expected[kCount];
  for (std::size_t i = 0; i < kCount; ++i) expected[i] = ReadDecimal(kTrapTexts[i], u'.');

  std::optional<double> trapped[kCount];
  const unsigned savedCsr = _mm_getcsr();
  std::feclearexcept(FE_ALL_EXCEPT);
  const int enabled = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
  ASSERT_NE(feenableexcept(enabled), -1);
  const unsigned unmaskedCsr = _mm_getcsr();
  unsigned csrAfter[kCount];
  for (std::size_t i = 0; i < kCount; ++i) {  // no floating-point work of our own in here
    trapped[i] = ReadDecimal(kTrapTexts[i], u'.');
    csrAfter[i] = _mm_getcsr();
  }
  fedisableexcept(FE_ALL_EXCEPT);
  _mm_setcsr(savedCsr);

  for (std::size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(csrAfter[i], unmaskedCsr);
    ASSERT_EQ(trapped[i].has_value(), expected[i].has_value());
    if (expected[i]) {
      EXPECT_EQ(std::bit_cast<uint64_t>(*trapped[i]), std::bit_cast<uint64_t>(*expected[i]));
    }
  }
}

}  // namespace
}  // namespace torvik
