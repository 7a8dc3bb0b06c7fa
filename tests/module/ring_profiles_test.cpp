// SPDX-License-Identifier: MIT
// The wheels with a bore: SpurRing, HelicalRing and HerringboneRing, with the small
// polygonal bore and with BigHole's large round one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "tests/module/shape_text.h"

namespace torvik::test {
namespace {

// SpurRing, 129 x 9, 32 teeth, Depth 20, small bore: row 0 at angle 0, its bore
// corner in the middle of the first tooth.
TEST(RingProfiles, SpurRingRowZeroWithTheSmallBore) {
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=1\nType=3\nCount=32\nDepth=20\nCrystal=0\nBigHole=0\n");
  EXPECT_EQ(ClosedProfile(grid), 1);
  for (const int column : {0, 6, 7}) {
    SCOPED_TRACE(column);
    const Point bore = ReadPoint(grid, 0, column);
    EXPECT_TRUE(Near(bore.x, 0.249733652928269, 1e-14));
    EXPECT_TRUE(Near(bore.y, 0.0184214609402784, 1e-14));
    EXPECT_TRUE(Near(std::hypot(bore.x, bore.y), 0.250412155511811, 1e-14));
    EXPECT_TRUE(Near(std::atan2(bore.y, bore.x), 0.0736310778185108, 1e-14));
    EXPECT_EQ(bore.z, column == 0 ? kBottom : kTop);
  }
  const Point rim[] = {{kRoot, 0.0, kBottom},
                       {kOuter, 0.0, kBottom},
                       {kOuter, 0.0, kTop},
                       {kOuter, 0.0, kTop},
                       {kRoot, 0.0, kTop}};
  for (int column = 1; column <= 5; ++column) {
    SCOPED_TRACE(column);
    const Point point = ReadPoint(grid, 0, column);
    EXPECT_EQ(point.x, rim[column - 1].x);
    EXPECT_EQ(point.y, rim[column - 1].y);
    EXPECT_EQ(point.z, rim[column - 1].z);
  }
  EXPECT_TRUE(SameBits(ReadPoint(grid, 0, 8), ReadPoint(grid, 0, 0)));
  for (int row = 1; row <= 3; ++row) {
    EXPECT_TRUE(SameBits(ReadPoint(grid, row, 0), ReadPoint(grid, 0, 0))) << "row " << row;
  }
}

TEST(RingProfiles, SpurRingRowZeroWithTheBigBore) {
  const Bytes grid =
      RunWithSettings("[Setup]\nAspectRate=1\nType=3\nCount=32\nDepth=20\nCrystal=0\nBigHole=1\n");
  const Point expected[9] = {
      {0.5842950295275591, 0.0, kBottom},
      {kRoot, 0.0, kBottom},
      {kOuter, 0.0, kBottom},
      {kOuter, 0.0, kTop},
      {kOuter, 0.0, kTop},
      {kRoot, 0.0, kTop},
      {0.5842950295275591, 0.0, kTop},
      {0.5842950295275591, 0.0, kTop},
      {0.5842950295275591, 0.0, kBottom},
  };
  ExpectRowExactly(grid, 0, expected);
}

// Every key column of every computed row, as radius, height and angle. The small
// bore's corners lie at (tooth + 0.375) / Count of a turn, the helical ring's top
// corners one tooth further on; the big bore follows the angle of its neighbours.
TEST(RingProfiles, KeyColumnsFollowTheProfileOutline) {
  enum Radius { kBore, kRootCircle, kTooth };
  enum Angle { kRow, kTurned, kShifted, kBottomBore, kTopBore };
  struct Key {
    Radius radius;
    double z;
    Angle angle;
  };
  struct Profile {
    int32_t type;
    Key keys[8];  // column 8k repeats column 0
  };
  const Profile profiles[] = {
      {3,
       {{kBore, kBottom, kBottomBore},
        {kRootCircle, kBottom, kRow},
        {kTooth, kBottom, kRow},
        {kTooth, kTop, kRow},
        {kTooth, kTop, kRow},
        {kRootCircle, kTop, kRow},
        {kBore, kTop, kTopBore},
        {kBore, kTop, kTopBore}}},
      {4,
       {{kBore, kBottom, kBottomBore},
        {kRootCircle, kBottom, kRow},
        {kTooth, kBottom, kRow},
        {kTooth, kTop, kTurned},
        {kTooth, kTop, kTurned},
        {kRootCircle, kTop, kTurned},
        {kBore, kTop, kTopBore},
        {kBore, kTop, kTopBore}}},
      {5,
       {{kBore, kBottom, kBottomBore},
        {kRootCircle, kBottom, kRow},
        {kTooth, kBottom, kRow},
        {kTooth, 0.0, kShifted},
        {kTooth, kTop, kRow},
        {kRootCircle, kTop, kRow},
        {kBore, kTop, kTopBore},
        {kBore, kTop, kTopBore}}},
  };
  struct Grid {
    int32_t aspectRate;
    int32_t count;
    const char* depth;
    double rootRadius;
  };
  const Grid grids[] = {
      {1, 32, "20", kRoot}, {1, 7, "20", kRoot},
      {0, 32, "20", kRoot}, {0, 5, "-40", 0.9921875 + 40.0 / 127.0},
      {1, 9, "130", 0.0},  // the bore closes onto the axis
  };

  for (const Profile& profile : profiles) {
    for (const Grid& g : grids) {
      for (const bool bigHole : {false, true}) {
        const Shape shape{.aspectRate = g.aspectRate,
                          .type = profile.type,
                          .count = g.count,
                          .depth = g.depth,
                          .bigHole = bigHole};
        SCOPED_TRACE(Describe(shape));
        const Bytes grid = Generate(shape);
        const int k = g.aspectRate == 1 ? 1 : 2;
        const int toothCycle = 4 * g.count;
        for (int i = 0; i < RowCount(grid) && i < toothCycle; ++i) {
          const double rowAngle = i * kTwoPi / toothCycle;
          const double turned = (i + 4) * kTwoPi / toothCycle;
          const double corner = (i / 4 + 0.375) * kTwoPi / g.count;
          const double angles[] = {
              rowAngle,
              turned,
              (i + 2) * kTwoPi / toothCycle,
              bigHole ? rowAngle : corner,
              bigHole ? (profile.type == 4 ? turned : rowAngle)
                      : (profile.type == 4 ? corner + kTwoPi / g.count : corner),
          };
          const double radii[] = {g.rootRadius * (bigHole ? 0.7 : 0.3), g.rootRadius,
                                  i % 4 < 2 ? kOuter : g.rootRadius};
          for (int key = 0; key < 8; ++key) {
            SCOPED_TRACE("row " + std::to_string(i) + " key column " + std::to_string(key));
            const Key& expected = profile.keys[key];
            const double radius = radii[expected.radius];
            const double angle = angles[expected.angle];
            const Point point = ReadPoint(grid, i, key * k);
            ASSERT_NEAR(point.x, radius * std::cos(angle), 3e-15);
            ASSERT_NEAR(point.y, radius * std::sin(angle), 3e-15);
            ASSERT_EQ(point.z, expected.z);
          }
          ASSERT_TRUE(SameBits(ReadPoint(grid, i, 8 * k), ReadPoint(grid, i, 0))) << "row " << i;
        }
      }
    }
  }
}

// The small bore is a polygon: the four rows of a tooth share one bottom corner and
// one top corner, and the helical ring's top corner is the next tooth's bottom corner.
TEST(RingProfiles, SmallBoreCornersAreSharedPoints) {
  for (const int32_t type : {3, 4, 5}) {
    for (const int32_t aspectRate : {0, 1}) {
      const Shape shape{.aspectRate = aspectRate, .type = type, .count = 8, .bigHole = false};
      SCOPED_TRACE(Describe(shape));
      const Bytes grid = Generate(shape);
      const int k = aspectRate == 1 ? 1 : 2;
      const int rows = RowCount(grid) < 32 ? RowCount(grid) : 32;
      for (int row = 0; row < rows; ++row) {
        const int first = row - row % 4;
        SCOPED_TRACE(row);
        ASSERT_TRUE(SameBits(ReadPoint(grid, row, 0), ReadPoint(grid, first, 0)));
        ASSERT_TRUE(SameBits(ReadPoint(grid, row, 6 * k), ReadPoint(grid, first, 6 * k)));
        ASSERT_TRUE(SameBits(ReadPoint(grid, row, 7 * k), ReadPoint(grid, row, 6 * k)));
        const Point top = ReadPoint(grid, row, 6 * k);
        const int cornerRow = type == 4 ? (first + 4) % 32 : first;
        const Point corner = ReadPoint(grid, cornerRow, 0);
        if (type == 4 && cornerRow == 0) {
          // The last tooth's top corner is the first one's, a full turn on.
          ASSERT_NEAR(top.x, corner.x, 1e-15);
          ASSERT_NEAR(top.y, corner.y, 1e-15);
        } else {
          ASSERT_EQ(top.x, corner.x);
          ASSERT_EQ(top.y, corner.y);
        }
        ASSERT_EQ(top.z, kTop);
      }
    }
  }
}

// BigHole is the one setting a file may leave out and still get the previous call's
// value: the bore stays big until a file turns it off, then stays small.
TEST(RingProfiles, BigHoleCarriesOverToTheNextCall) {
  struct Step {
    const char* bigHoleLine;
    double boreX;
  };
  const Step steps[] = {
      {"BigHole=1\n", 0.5842950295275591},
      {"", 0.5842950295275591},
      {"BigHole=0\n", 0.249733652928269},
      {"", 0.249733652928269},
      {"BigHole=7\n", 0.5842950295275591},
      {"BigHole=yes\n", 0.5842950295275591},  // unreadable: the previous value again
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.bigHoleLine);
    const Bytes grid = RunWithSettings(
        std::string("[Setup]\nAspectRate=1\nType=3\nCount=32\nDepth=20\nCrystal=0\n") +
        step.bigHoleLine);
    EXPECT_TRUE(Near(ReadPoint(grid, 0, 0).x, step.boreX, 1e-14));
  }
}

}  // namespace
}  // namespace torvik::test
