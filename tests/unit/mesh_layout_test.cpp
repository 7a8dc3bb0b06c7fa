#include <gtest/gtest.h>

#include <cmath>

#include "plugin/mesh_buffer.h"

namespace torvik {
namespace {

TEST(MeshLayout, PointsAreStoredByOffsetWhateverTheAlignment) {
  alignas(8) std::byte storage[64] = {};
  std::byte* odd = storage + 3;  // no alignment at all
  StoreDouble(odd, 5, -0.0);
  StoreInt32(odd, 1, 129);
  EXPECT_EQ(LoadInt32(odd, 1), 129);
  EXPECT_TRUE(std::signbit(LoadDouble(odd, 5)));
}

}  // namespace
}  // namespace torvik
