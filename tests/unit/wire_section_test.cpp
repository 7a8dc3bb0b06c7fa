// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "generator/band_wire_profiles.h"
#include "generator/sine_cosine.h"

namespace torvik {
namespace {

constexpr double kFullTurn = 6.283185307179586;

// The wire's section angles are written out as numbers; they must be the bits that
// SinCos gives for the expression the section is defined by, in both grids and for
// a point count the grids never have.
TEST(WireSection, TableHoldsTheBitsOfSinCos) {
  for (const int32_t points : {8, 16, 12}) {
    for (int32_t j = 0; j < points; ++j) {
      SCOPED_TRACE(testing::Message() << "point " << j << " of " << points);
      const SineCosine want =
          SinCos(static_cast<double>(j) * kFullTurn / static_cast<double>(points));
      const SineCosine got = WireSectionAngle(j, points);
      EXPECT_EQ(std::bit_cast<uint64_t>(got.sine), std::bit_cast<uint64_t>(want.sine));
      EXPECT_EQ(std::bit_cast<uint64_t>(got.cosine), std::bit_cast<uint64_t>(want.cosine));
    }
  }
}

}  // namespace
}  // namespace torvik
