// SPDX-License-Identifier: MIT
#include "fuzz/grid_checks.h"

#include <cmath>
#include <cstring>

#include "fuzz/guarded_buffer.h"

namespace torvik::fuzz {
namespace {

// Offset of the first differing byte of [from, to), or -1.
std::ptrdiff_t FirstDifference(const std::byte* buffer, const std::byte* marker, std::size_t from,
                               std::size_t to) {
  if (std::memcmp(buffer + from, marker + from, to - from) == 0) return -1;
  for (std::size_t i = from; i < to; ++i) {
    if (buffer[i] != marker[i]) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace

GridShape HeaderShape(const std::byte* buffer) {
  const auto closed = static_cast<unsigned char>(buffer[0]);
  int32_t rows;
  int32_t columns;
  std::memcpy(&rows, buffer + 4, 4);
  std::memcpy(&columns, buffer + 8, 4);
  const bool known = (rows == 129 && columns == 9) || (rows == 65 && columns == 17);
  if (closed > 1 || !known) return {0, 0};
  return {rows, columns};
}

std::ptrdiff_t FirstStrayByte(const std::byte* buffer, const std::byte* marker, GridShape shape) {
  std::ptrdiff_t at = FirstDifference(buffer, marker, 1, 4);
  if (at < 0) at = FirstDifference(buffer, marker, 12, kHeaderBytes);
  for (int32_t row = 0; at < 0 && row < shape.rowCount; ++row) {
    at = FirstDifference(buffer, marker, PointAt(row, shape.columnCount), PointAt(row + 1, 0));
  }
  if (at < 0) at = FirstDifference(buffer, marker, PointAt(shape.rowCount, 0), kGuardedBufferBytes);
  return at;
}

std::ptrdiff_t FirstNonFinite(const std::byte* buffer, GridShape shape) {
  for (int32_t row = 0; row < shape.rowCount; ++row) {
    for (std::size_t at = PointAt(row, 0); at < PointAt(row, shape.columnCount); at += 8) {
      double coordinate;
      std::memcpy(&coordinate, buffer + at, 8);
      if (!std::isfinite(coordinate)) return static_cast<std::ptrdiff_t>(at);
    }
  }
  return -1;
}

}  // namespace torvik::fuzz
