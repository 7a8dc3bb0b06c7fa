// SPDX-License-Identifier: MIT
// What the shape tests share: a settings file that pins every key a test relies on,
// and comparisons of points read back from a grid.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {

// The geometry's fixed values, written out here on their own rather than taken from
// the module's sources, so that a fault in one of them shows.
inline constexpr double kOuter = 0.9921875;          // tooth tips
inline constexpr double kRoot = 0.8347071850393701;  // 0.9921875 - 20/127, the default depth
inline constexpr double kBottom = -0.9921875;
inline constexpr double kTop = 1.0;
inline constexpr double kTwoPi = 6.283185307179586;

// Every key of one settings file. BigHole carries over between calls unless a file
// sets it, so it is always written.
struct Shape {
  int32_t aspectRate = 0;
  int32_t type = 0;
  int64_t count = 32;  // wide, so a row can write a text the reader must reject
  std::string depth = "20";
  bool crystal = false;
  bool bigHole = false;
};

inline std::string SetupText(const Shape& shape) {
  return "[Setup]\nAspectRate=" + std::to_string(shape.aspectRate) +
         "\nType=" + std::to_string(shape.type) + "\nCount=" + std::to_string(shape.count) +
         "\nDepth=" + shape.depth + "\nCrystal=" + (shape.crystal ? "1" : "0") +
         "\nBigHole=" + (shape.bigHole ? "1" : "0") + "\n";
}

inline Bytes Generate(const Shape& shape) { return RunWithSettings(SetupText(shape)); }

inline std::string Describe(const Shape& shape) {
  std::string text = SetupText(shape);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// Whether |actual - expected| is within `relative` of |expected| (or of 1 where
// expected is 0, so that a value meant to be zero may carry rounding noise).
inline ::testing::AssertionResult Near(double actual, double expected, double relative = 1e-15) {
  const double scale = expected == 0.0 ? 1.0 : std::fabs(expected);
  if (std::fabs(actual - expected) <= relative * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not within " << relative << " (relative) of " << expected;
}

// Row `row` of `grid` holds exactly the points of `expected`, column by column from 0.
template <std::size_t Columns>
void ExpectRowExactly(const Bytes& grid, int row, const Point (&expected)[Columns]) {
  for (int column = 0; column < static_cast<int>(Columns); ++column) {
    SCOPED_TRACE(column);
    const Point point = ReadPoint(grid, row, column);
    EXPECT_EQ(point.x, expected[column].x);
    EXPECT_EQ(point.y, expected[column].y);
    EXPECT_EQ(point.z, expected[column].z);
  }
}

// Bitwise equality of two whole rows over the first `columns` columns.
inline bool SameRow(const Bytes& grid, int rowA, int rowB, int columns) {
  for (int column = 0; column < columns; ++column) {
    if (!SameBits(ReadPoint(grid, rowA, column), ReadPoint(grid, rowB, column))) return false;
  }
  return true;
}

// Whether the point slot at (row, column) holds the marker bytes of slot
// (markerRow, markerColumn): a copy of a point the host left there.
inline bool HoldsMarkerOf(const Bytes& grid, int row, int column, int markerRow, int markerColumn) {
  const std::size_t at = PointOffset(row, column);
  const std::size_t from = PointOffset(markerRow, markerColumn);
  for (std::size_t byte = 0; byte < kPointBytes; ++byte) {
    if (grid[at + byte] != MarkerByte(from + byte)) return false;
  }
  return true;
}

inline bool HoldsMarker(const Bytes& grid, int row, int column) {
  return HoldsMarkerOf(grid, row, column, row, column);
}

}  // namespace torvik::test
