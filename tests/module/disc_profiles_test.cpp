// SPDX-License-Identifier: MIT
// The solid wheels: SpurDisc, HelicalDisc and HerringboneDisc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/module/shape_text.h"

namespace torvik::test {
namespace {

// Default settings: 65 x 17, SpurDisc, 32 teeth, Depth 20. Row 0 lies at angle 0.
TEST(DiscProfiles, DefaultRowZero) {
  const Point expected[17] = {
      {0.0, 0.0, kBottom},
      {0.41735359251968507, 0.0, kBottom},
      {0.8347071850393701, 0.0, kBottom},
      {0.9134473425196851, 0.0, kBottom},
      {kOuter, 0.0, kBottom},
      {kOuter, 0.0, kBottom},
      {kOuter, 0.0, kBottom},
      {kOuter, 0.0, 0.00390625},  // halfway up the rim
      {kOuter, 0.0, kTop},
      {kOuter, 0.0, kTop},
      {kOuter, 0.0, kTop},
      {kOuter, 0.0, kTop},
      {kOuter, 0.0, kTop},
      {0.9134473425196851, 0.0, kTop},
      {0.8347071850393701, 0.0, kTop},
      {0.41735359251968507, 0.0, kTop},
      {0.0, 0.0, kTop},
  };
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=0\nType=0\nCount=32\nDepth=20\nCrystal=0\nBigHole=0\n");
  EXPECT_EQ(ClosedProfile(grid), 0);
  EXPECT_EQ(RowCount(grid), 65);
  EXPECT_EQ(ColumnCount(grid), 17);
  ExpectRowExactly(grid, 0, expected);
}

// Row 2 of the defaults: angle pi/32, tooth radius RootRadius, so the whole rim from
// column 2 to column 14 is one point seen from above.
TEST(DiscProfiles, DefaultRowTwoLiesOnTheRootCircle) {
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=0\nType=0\nCount=32\nDepth=20\nCrystal=0\nBigHole=0\n");
  for (int column = 2; column <= 14; ++column) {
    SCOPED_TRACE(column);
    const Point point = ReadPoint(grid, 2, column);
    EXPECT_TRUE(Near(point.x, 0.830687841794724, 1e-14));
    EXPECT_TRUE(Near(point.y, 0.0818156112900965, 1e-14));
  }
}

// HelicalDisc, 129 x 9: the upper half of row 0 lies at the turned angle pi/16.
TEST(DiscProfiles, HelicalRowZeroTurnsItsUpperHalf) {
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=1\nType=1\nCount=32\nDepth=20\nCrystal=0\nBigHole=0\n");
  EXPECT_EQ(ColumnCount(grid), 9);
  const Point column3 = ReadPoint(grid, 0, 3);
  EXPECT_EQ(column3.x, kOuter);
  EXPECT_EQ(column3.y, 0.0);
  EXPECT_EQ(column3.z, kBottom);
  for (int column = 4; column <= 6; ++column) {
    SCOPED_TRACE(column);
    const Point point = ReadPoint(grid, 0, column);
    EXPECT_TRUE(Near(point.x, 0.973122895400080, 1e-14));
    EXPECT_TRUE(Near(point.y, 0.193566178875377, 1e-14));
    EXPECT_EQ(point.z, kTop);
  }
  const Point column7 = ReadPoint(grid, 0, 7);
  EXPECT_TRUE(Near(column7.x, 0.818668520533430, 1e-14));
  EXPECT_TRUE(Near(column7.y, 0.162843293518507, 1e-14));
  EXPECT_EQ(column7.z, kTop);
  const Point column8 = ReadPoint(grid, 0, 8);
  EXPECT_EQ(column8.x, 0.0);
  EXPECT_EQ(column8.y, 0.0);
  EXPECT_EQ(column8.z, kTop);
}

// Every key column of every computed row, as radius, height and angle: the axis,
// the root circle or the row's tooth radius; at the angle of row i, of row i + 4 (the
// helical top) or of row i + 2 (the herringbone middle).
TEST(DiscProfiles, KeyColumnsFollowTheProfileOutline) {
  enum Radius { kAxis, kRootCircle, kTooth };
  struct Key {
    Radius radius;
    double z;
    int angleRowsAhead;
  };
  struct Profile {
    int32_t type;
    Key keys[9];
  };
  const Profile profiles[] = {
      {0,
       {{kAxis, kBottom, 0},
        {kRootCircle, kBottom, 0},
        {kTooth, kBottom, 0},
        {kTooth, kBottom, 0},
        {kTooth, kTop, 0},
        {kTooth, kTop, 0},
        {kTooth, kTop, 0},
        {kRootCircle, kTop, 0},
        {kAxis, kTop, 0}}},
      {1,
       {{kAxis, kBottom, 0},
        {kRootCircle, kBottom, 0},
        {kTooth, kBottom, 0},
        {kTooth, kBottom, 0},
        {kTooth, kTop, 4},
        {kTooth, kTop, 4},
        {kTooth, kTop, 4},
        {kRootCircle, kTop, 4},
        {kAxis, kTop, 4}}},
      {2,
       {{kAxis, kBottom, 0},
        {kRootCircle, kBottom, 0},
        {kTooth, kBottom, 0},
        {kTooth, kBottom, 0},
        {kTooth, 0.0, 2},
        {kTooth, kTop, 0},
        {kTooth, kTop, 0},
        {kRootCircle, kTop, 0},
        {kAxis, kTop, 0}}},
  };
  struct Grid {
    int32_t aspectRate;
    int32_t count;
  };
  const Grid grids[] = {{1, 32}, {1, 7}, {0, 32}, {0, 5}};

  for (const Profile& profile : profiles) {
    for (const Grid& g : grids) {
      const Shape shape{.aspectRate = g.aspectRate, .type = profile.type, .count = g.count};
      SCOPED_TRACE(Describe(shape));
      const Bytes grid = Generate(shape);
      const int k = g.aspectRate == 1 ? 1 : 2;
      const int toothCycle = 4 * g.count;
      for (int i = 0; i < RowCount(grid) && i < toothCycle; ++i) {
        const double toothRadius = i % 4 < 2 ? kOuter : kRoot;
        for (int key = 0; key < 9; ++key) {
          SCOPED_TRACE("row " + std::to_string(i) + " key column " + std::to_string(key));
          const Key& expected = profile.keys[key];
          const double radius = expected.radius == kAxis         ? 0.0
                                : expected.radius == kRootCircle ? kRoot
                                                                 : toothRadius;
          const double angle = (i + expected.angleRowsAhead) * kTwoPi / toothCycle;
          const Point point = ReadPoint(grid, i, key * k);
          ASSERT_NEAR(point.x, radius * std::cos(angle), 2e-15);
          ASSERT_NEAR(point.y, radius * std::sin(angle), 2e-15);
          ASSERT_EQ(point.z, expected.z);
        }
        // The rim's corners are single points, not two computations that happen to agree.
        ASSERT_TRUE(SameBits(ReadPoint(grid, i, 2 * k), ReadPoint(grid, i, 3 * k)));
        ASSERT_TRUE(SameBits(ReadPoint(grid, i, 5 * k), ReadPoint(grid, i, 6 * k)));
      }
    }
  }
}

// In the 17-column grid each odd column is the midpoint of its neighbours.
TEST(DiscProfiles, OddColumnsAreMidpointsOfTheirNeighbours) {
  for (const int32_t type : {0, 1, 2}) {
    const Shape shape{.aspectRate = 0, .type = type, .count = 8};
    SCOPED_TRACE(Describe(shape));
    const Bytes grid = Generate(shape);
    for (int row = 0; row < 32; ++row) {
      for (int column = 1; column < 17; column += 2) {
        const Point left = ReadPoint(grid, row, column - 1);
        const Point right = ReadPoint(grid, row, column + 1);
        const Point middle = ReadPoint(grid, row, column);
        ASSERT_EQ(middle.x, 0.5 * left.x + 0.5 * right.x) << row << " " << column;
        ASSERT_EQ(middle.y, 0.5 * left.y + 0.5 * right.y) << row << " " << column;
        ASSERT_EQ(middle.z, 0.5 * left.z + 0.5 * right.z) << row << " " << column;
      }
    }
  }
}

}  // namespace
}  // namespace torvik::test
