// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/buffer_layout.h"
#include "torvik/mesh_buffer.h"

namespace torvik {
namespace {

// The contract header's numbers against the tests' own copy of the byte table.
TEST(MeshLayout, ContractNumbersMatchTheByteTable) {
  EXPECT_EQ(kHeaderSize, layout::kHeaderBytes);
  EXPECT_EQ(kPointSize, layout::kPointBytes);
  EXPECT_EQ(static_cast<std::size_t>(RowStride), layout::kRowSlots);
  EXPECT_EQ(kRowPitch, layout::kRowBytes);
  EXPECT_EQ(kMeshBufferSize, layout::kBufferBytes);
  EXPECT_EQ(kRowCountOffset, 4u);
  EXPECT_EQ(kColumnCountOffset, 8u);
  for (const auto [row, column] : {std::array{0, 0}, {1, 0}, {64, 16}, {128, 8}, {128, 16}}) {
    SCOPED_TRACE(testing::Message() << "point (" << row << ", " << column << ")");
    EXPECT_EQ(PointOffset(row, column), layout::PointAt(row, column));
  }
}

// What the accessors leave in memory, compared with bytes written out by hand
// (little-endian IEEE-754 and int32), at an address with no alignment at all.
TEST(MeshLayout, AccessorsWriteTheBytesTheTableGives) {
  std::vector<std::byte> storage(layout::kBufferBytes + 3, std::byte{0xEE});
  std::byte* buffer = storage.data() + 3;
  StoreByte(buffer, kClosedProfileOffset, 1);
  StoreInt32(buffer, kRowCountOffset, 129);
  StoreInt32(buffer, kColumnCountOffset, -2);
  StorePoint(buffer, 1, 2, {1.0, -2.0, 0.5});

  const auto bytesAt = [&](std::size_t offset, std::size_t count) {
    std::vector<unsigned> bytes;
    for (std::size_t i = 0; i < count; ++i)
      bytes.push_back(static_cast<unsigned>(buffer[offset + i]));
    return bytes;
  };
  EXPECT_EQ(bytesAt(0, 12), (std::vector<unsigned>{0x01, 0xEE, 0xEE, 0xEE, 0x81, 0x00, 0x00, 0x00,
                                                   0xFE, 0xFF, 0xFF, 0xFF}));
  const std::size_t point = 432 + 6168 + 2 * 24;
  EXPECT_EQ(bytesAt(point - 1, 26),
            (std::vector<unsigned>{0xEE,                                            //
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // -2.0
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // 0.5
                                   0xEE}));
  const MeshPoint back = LoadPoint(buffer, 1, 2);
  EXPECT_EQ(back.y, -2.0);
  EXPECT_EQ(LoadInt32(buffer, kColumnCountOffset), -2);
}

}  // namespace
}  // namespace torvik
