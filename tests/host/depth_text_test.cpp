// SPDX-License-Identifier: MIT
// The text rules below the C interfaces, on their own: the Depth text as the module's
// own decimal rule reads it back, with either decimal separator, and the UTF-8 cut that
// every C library copies a reason with.
#include "facts/depth_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "facts/unicode_text.h"
#include "settings/value_text.h"

namespace torvik::facts {
namespace {

std::u16string Units(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Bitwise, so that -0.0 is not 0.0.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DepthText, TheModuleReadsTheSameDoubleWhateverItsSeparator) {
  std::mt19937_64 random(127);
  std::uniform_real_distribution<double> typed(-200, 200);
  for (int k = 0; k < 40000; ++k) {
    double depth = typed(random);
    if (k % 2 == 1) {
      const uint64_t bits = random();
      std::memcpy(&depth, &bits, sizeof depth);
      if (!std::isfinite(depth)) continue;
    }
    for (const int digits : {0, 12}) {
      const std::string text = digits == 0 ? DepthText(depth) : DepthText(depth, digits);
      SCOPED_TRACE(text);
      const std::optional<double> point = ReadDecimal(Units(text), u'.');
      const std::optional<double> comma = ReadDecimal(Units(text), u',');
      ASSERT_TRUE(point && comma);
      EXPECT_TRUE(SameDouble(*point, *comma));
      if (digits == 0) {
        EXPECT_TRUE(SameDouble(*point, depth));
      } else {
        // 12 digits read back within half a unit of the twelfth.
        EXPECT_LE(std::fabs(*point - depth), std::fabs(depth) * 5e-12);
      }
    }
  }
  EXPECT_TRUE(SameDouble(*ReadDecimal(Units(DepthText(-0.0)), u','), -0.0));
}

TEST(DepthText, TwelveDigitsDropTheirTrailingZeros) {
  EXPECT_EQ(DepthText(20.5, 12), "205e-1");
  EXPECT_EQ(DepthText(1.0 / 3.0, 12), "333333333333e-12");
  EXPECT_EQ(DepthText(0.0, 12), "0e0");
  EXPECT_EQ(DepthText(-1e300, 12), "-1e300");
}

TEST(CopyCutUtf8, AShortBufferNeverEndsInsideACharacter) {
  const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!";  // 2-, 3- and 4-byte
  struct CutCase {
    std::size_t size;
    std::string kept;
  };
  const CutCase cases[] = {
      {1, ""},
      {4, "caf"},
      {5, "caf"},  // the first byte of the 2-byte character alone would not be UTF-8
      {6, "caf\xC3\xA9"},
      {8, "caf\xC3\xA9 "},  // one byte of the 3-byte character
      {9, "caf\xC3\xA9 "},  // two of them
      {10, "caf\xC3\xA9 \xE2\x82\xAC"},
      {14, "caf\xC3\xA9 \xE2\x82\xAC "},  // three bytes of the 4-byte character
      {15, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {text.size() + 1, text},
      {text.size() + 8, text},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.size);
    std::string buffer(c.size + 2, '#');
    CopyCutUtf8(text, buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.c_str()), c.kept);
    EXPECT_EQ(buffer.substr(c.size), "##");  // nothing past the size given
  }
  char untouched[] = "#";
  CopyCutUtf8(text, untouched, 0);
  EXPECT_STREQ(untouched, "#");
}

}  // namespace
}  // namespace torvik::facts
