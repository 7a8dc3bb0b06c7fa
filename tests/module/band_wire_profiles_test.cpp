// SPDX-License-Identifier: MIT
// The thin shapes on the tooth outline: ToothedBand (a square section) and
// ToothedWire (a round one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/module/shape_text.h"

namespace torvik::test {
namespace {

constexpr double kHalf = 0.07874015748031496;       // 10/127: half the band, the wire's radius
constexpr double kBandWidth = 0.15748031496062992;  // 20/127

// A point seen in its row's half-plane: signed distance from the axis along the row
// angle, distance off that half-plane, and height.
struct InRow {
  double radial;
  double off;
  double z;
};

InRow SeenInRow(const Point& point, double rowAngle) {
  const double c = std::cos(rowAngle);
  const double s = std::sin(rowAngle);
  return {point.x * c + point.y * s, point.y * c - point.x * s, point.z};
}

// 129 x 9, 32 teeth, Depth 20: row 0 lies at angle 0.
TEST(BandWireProfiles, BandRowZero) {
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=1\nType=6\nCount=32\nDepth=20\nCrystal=0\nBigHole=0\n");
  EXPECT_EQ(ClosedProfile(grid), 1);
  const Point expected[9] = {
      {0.8347071850393701, 0.0, -kHalf},
      {0.9134473425196851, 0.0, -kHalf},
      {kOuter, 0.0, -kHalf},
      {kOuter, 0.0, 0.0},
      {kOuter, 0.0, kHalf},
      {0.9134473425196851, 0.0, kHalf},
      {0.8347071850393701, 0.0, kHalf},
      {0.8347071850393701, 0.0, 0.0},
      {0.8347071850393701, 0.0, -kHalf},
  };
  ExpectRowExactly(grid, 0, expected);
  EXPECT_TRUE(SameBits(ReadPoint(grid, 0, 8), ReadPoint(grid, 0, 0)));
}

TEST(BandWireProfiles, WireRowZero) {
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=1\nType=7\nCount=32\nDepth=20\nCrystal=0\nBigHole=0\n");
  EXPECT_EQ(ClosedProfile(grid), 1);
  struct Expected {
    double x;
    double z;
    double relative;  // 0: exactly
  };
  const Expected expected[8] = {
      {0.9134473425196851, -kHalf, 0.0},
      {0.969125041825712, -0.0556776993060274, 1e-14},
      {kOuter, 0.0, 1e-15},  // Z about 0 (a cosine of a quarter turn)
      {0.969125041825712, 0.0556776993060274, 1e-14},
      {0.9134473425196851, kHalf, 0.0},
      {0.857769643213658, 0.0556776993060274, 1e-14},
      {0.8347071850393701, 0.0, 1e-15},
      {0.857769643213658, -0.0556776993060274, 1e-14},
  };
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    const Point point = ReadPoint(grid, 0, column);
    if (column % 2 == 0) {
      EXPECT_EQ(point.x, expected[column].x);
    } else {
      EXPECT_TRUE(Near(point.x, expected[column].x, expected[column].relative));
    }
    EXPECT_EQ(point.y, 0.0);
    EXPECT_TRUE(Near(point.z, expected[column].z, expected[column].relative));
  }
  EXPECT_TRUE(SameBits(ReadPoint(grid, 0, 8), ReadPoint(grid, 0, 0)));
}

std::vector<Shape> ThinShapes(int32_t type) {
  std::vector<Shape> shapes;
  for (const int32_t aspectRate : {0, 1}) {
    for (const bool crystal : {false, true}) {
      // Depth 110 puts the band's inner side across the axis in the root rows.
      for (const char* depth : {"20", "110", "-30"}) {
        shapes.push_back({.aspectRate = aspectRate,
                          .type = type,
                          .count = 7,
                          .depth = depth,
                          .crystal = crystal});
      }
    }
  }
  return shapes;
}

double RootRadius(const char* depth) {
  return std::string(depth) == "20"    ? kRoot
         : std::string(depth) == "110" ? 0.9921875 - 110.0 / 127.0
                                       : 0.9921875 + 30.0 / 127.0;
}

// The wire's columns walk once round a circle of radius 10/127 centred at height 0,
// its outermost point on the tooth outline: column j at the angle j / (columns - 1)
// of a turn, starting from the lowest point and going outwards first.
TEST(BandWireProfiles, WirePointsLieOnTheirCircle) {
  for (const Shape& shape : ThinShapes(7)) {
    SCOPED_TRACE(Describe(shape));
    const Bytes grid = Generate(shape);
    const int columns = ColumnCount(grid);
    const int step = shape.crystal ? 2 : 1;
    const int toothCycle = 4 * static_cast<int>(shape.count);
    for (int i = 0; step * i < RowCount(grid) && i < toothCycle; ++i) {
      const double toothRadius = i % 4 < 2 ? kOuter : RootRadius(shape.depth.c_str());
      const double centre = toothRadius - kHalf;
      for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE("row " + std::to_string(step * i) + " column " + std::to_string(column));
        const InRow p = SeenInRow(ReadPoint(grid, step * i, column), i * kTwoPi / toothCycle);
        ASSERT_NEAR(p.off, 0.0, 4e-15);
        ASSERT_NEAR(std::hypot(p.radial - centre, p.z), kHalf, 1e-15);
        const double psi = std::atan2(p.radial - centre, -p.z);  // 0 at the lowest point
        const double expected = column * kTwoPi / (columns - 1);
        ASSERT_NEAR(std::remainder(psi - expected, kTwoPi), 0.0, 1e-13);
      }
    }
  }
}

// The band's columns walk round its square, side 20/127, outer side on the tooth
// outline, at equal steps: (radial position between inner side V and outer side R,
// height in half-sides) for the 17-column grid; the 9-column grid takes every other.
TEST(BandWireProfiles, BandPointsWalkRoundTheirSquare) {
  struct Place {
    double towardsOuter;  // 0: the inner side V, 1: the outer side R
    double height;        // in units of 10/127
  };
  const Place walk[17] = {
      {0.0, -1.0}, {0.25, -1.0}, {0.5, -1.0}, {0.75, -1.0}, {1.0, -1.0}, {1.0, -0.5},
      {1.0, 0.0},  {1.0, 0.5},   {1.0, 1.0},  {0.75, 1.0},  {0.5, 1.0},  {0.25, 1.0},
      {0.0, 1.0},  {0.0, 0.5},   {0.0, 0.0},  {0.0, -0.5},  {0.0, -1.0},
  };
  for (const Shape& shape : ThinShapes(6)) {
    if (shape.crystal) continue;  // the faceted band repeats corners instead
    SCOPED_TRACE(Describe(shape));
    const Bytes grid = Generate(shape);
    const int columns = ColumnCount(grid);
    const int stride = columns == 9 ? 2 : 1;
    const int toothCycle = 4 * static_cast<int>(shape.count);
    for (int i = 0; i < RowCount(grid) && i < toothCycle; ++i) {
      const double outer = i % 4 < 2 ? kOuter : RootRadius(shape.depth.c_str());
      const double inner = outer - kBandWidth;
      for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE("row " + std::to_string(i) + " column " + std::to_string(column));
        const Place& place = walk[column * stride];
        const InRow p = SeenInRow(ReadPoint(grid, i, column), i * kTwoPi / toothCycle);
        ASSERT_NEAR(p.off, 0.0, 4e-15);
        ASSERT_NEAR(p.radial, inner + place.towardsOuter * kBandWidth, 4e-15);
        ASSERT_EQ(p.z, place.height * kHalf);
      }
    }
  }
}

// Faceted band: each corner of the square is repeated along the side that follows
// it, so in the 17-column grid columns 0-3 are column 0, 4-7 column 4, and so on.
TEST(BandWireProfiles, CrystalBandRepeatsEachCorner) {
  for (const int32_t aspectRate : {0, 1}) {
    const Shape shape{.aspectRate = aspectRate, .type = 6, .count = 7, .crystal = true};
    SCOPED_TRACE(Describe(shape));
    const Bytes grid = Generate(shape);
    const int columns = ColumnCount(grid);
    const int side = (columns - 1) / 4;
    for (int row = 0; row < RowCount(grid); ++row) {
      for (int column = 0; column < columns; ++column) {
        const int corner = column == columns - 1 ? 0 : column - column % side;
        ASSERT_TRUE(SameBits(ReadPoint(grid, row, column), ReadPoint(grid, row, corner)))
            << "row " << row << " column " << column;
      }
      // The four corners are four different points.
      for (int corner = side; corner < columns - 1; corner += side) {
        ASSERT_FALSE(SameBits(ReadPoint(grid, row, corner), ReadPoint(grid, row, corner - side)));
      }
    }
  }
}

}  // namespace
}  // namespace torvik::test
