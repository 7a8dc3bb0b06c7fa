// The host-owned result record: a header and a grid of points, addressed by byte
// offset. The host gives no alignment guarantee, so every field goes through
// memcpy; nothing here casts the buffer to a wider type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace torvik {

// One grid point: three IEEE-754 doubles, X, Y, Z, back to back.
struct MeshPoint {
  double x;
  double y;
  double z;
};

// Header fields (written by the module in this order, then RowCount and
// ColumnCount are read back). Bytes 1-3 and 12-431 belong to the host.
inline constexpr std::size_t kClosedProfileOffset = 0;  // one byte, 0 or 1
inline constexpr std::size_t kRowCountOffset = 4;       // int32, 129 or 65
inline constexpr std::size_t kColumnCountOffset = 8;    // int32, 9 or 17
inline constexpr std::size_t kHeaderSize = 432;

inline constexpr std::size_t kPointSize = 24;
inline constexpr int32_t RowStride = 257;  // point slots per row, whatever ColumnCount is
inline constexpr std::size_t kRowPitch = static_cast<std::size_t>(RowStride) * kPointSize;
inline constexpr int32_t kMaxRowCount = 129;
inline constexpr std::size_t kMeshBufferSize = kHeaderSize + kMaxRowCount * kRowPitch;

static_assert(sizeof(double) == 8, "points are IEEE-754 doubles");
static_assert(sizeof(MeshPoint) == kPointSize, "a point is three doubles back to back");
static_assert(kHeaderSize == 432);
static_assert(kRowPitch == 6168);
static_assert(RowStride == 257);
static_assert(kPointSize == 24);
static_assert(kMeshBufferSize == 796104);

// Byte offset of point (row, column); both in range of the grid.
constexpr std::size_t PointOffset(int32_t row, int32_t column) {
  return kHeaderSize + static_cast<std::size_t>(row) * kRowPitch +
         static_cast<std::size_t>(column) * kPointSize;
}
static_assert(PointOffset(1, 0) == 6600);
static_assert(PointOffset(128, 8) == 790128);
static_assert(PointOffset(64, 16) == 395568);

inline void StoreInt32(std::byte* buffer, std::size_t offset, int32_t value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

inline int32_t LoadInt32(const std::byte* buffer, std::size_t offset) {
  int32_t value;
  std::memcpy(&value, buffer + offset, sizeof value);
  return value;
}

inline void StoreByte(std::byte* buffer, std::size_t offset, uint8_t value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

inline void StoreDouble(std::byte* buffer, std::size_t offset, double value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

inline double LoadDouble(const std::byte* buffer, std::size_t offset) {
  double value;
  std::memcpy(&value, buffer + offset, sizeof value);
  return value;
}

inline void StorePoint(std::byte* buffer, int32_t row, int32_t column, const MeshPoint& point) {
  const std::size_t at = PointOffset(row, column);
  StoreDouble(buffer, at, point.x);
  StoreDouble(buffer, at + 8, point.y);
  StoreDouble(buffer, at + 16, point.z);
}

inline MeshPoint LoadPoint(const std::byte* buffer, int32_t row, int32_t column) {
  const std::size_t at = PointOffset(row, column);
  return {LoadDouble(buffer, at), LoadDouble(buffer, at + 8), LoadDouble(buffer, at + 16)};
}

// Copies point (fromRow, fromColumn) to (toRow, toColumn) coordinate by coordinate;
// the two may be the same point. Plain loads and stores: a library memmove call
// costs more than the copy, and its overlapping stores would keep a following read
// of the point waiting.
inline void CopyPoint(std::byte* buffer, int32_t fromRow, int32_t fromColumn, int32_t toRow,
                      int32_t toColumn) {
  StorePoint(buffer, toRow, toColumn, LoadPoint(buffer, fromRow, fromColumn));
}

}  // namespace torvik
