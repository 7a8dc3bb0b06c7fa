// SPDX-License-Identifier: MIT
// C++ access to the host-owned result record that torvik_plugin.h lays out: a
// header and a grid of points, addressed by byte offset. The host gives no
// alignment guarantee, so every field goes through memcpy; nothing here casts the
// buffer to a wider type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "torvik/torvik_plugin.h"

namespace torvik {

// One grid point: three IEEE-754 doubles, X, Y, Z, back to back.
struct MeshPoint {
  double x;
  double y;
  double z;
};

// The layout's numbers, as the contract header defines them.
inline constexpr std::size_t kClosedProfileOffset = TORVIK_CLOSED_PROFILE_OFFSET;
inline constexpr std::size_t kRowCountOffset = TORVIK_ROW_COUNT_OFFSET;
inline constexpr std::size_t kColumnCountOffset = TORVIK_COLUMN_COUNT_OFFSET;
inline constexpr std::size_t kHeaderSize = TORVIK_HEADER_SIZE;
inline constexpr std::size_t kPointSize = TORVIK_POINT_SIZE;
inline constexpr int32_t RowStride = TORVIK_ROW_STRIDE;
inline constexpr std::size_t kRowPitch = TORVIK_ROW_PITCH;
inline constexpr int32_t kMaxRowCount = TORVIK_MAX_ROW_COUNT;
inline constexpr int32_t kMaxColumnCount = TORVIK_MAX_COLUMN_COUNT;
inline constexpr std::size_t kMeshBufferSize = TORVIK_MESH_BUFFER_SIZE;

static_assert(sizeof(MeshPoint) == kPointSize, "a point is three doubles back to back");

// Byte offset of point (row, column); both in range of the grid.
constexpr std::size_t PointOffset(int32_t row, int32_t column) {
  return kHeaderSize + static_cast<std::size_t>(row) * kRowPitch +
         static_cast<std::size_t>(column) * kPointSize;
}
static_assert(PointOffset(128, 8) == TORVIK_POINT_OFFSET(128, 8));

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
