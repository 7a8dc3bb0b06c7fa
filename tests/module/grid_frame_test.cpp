// SPDX-License-Identifier: MIT
// The frame every profile shares: header, grid size, row angle, closing rows, the
// host's contents where no point is computed, Crystal duplication, and the bytes
// that belong to the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tests/module/shape_text.h"

namespace torvik::test {
namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

TEST(GridFrame, HeaderFollowsAspectRateAndType) {
  struct Case {
    Shape shape;
    int closedProfile;
    int32_t rowCount;
    int32_t columnCount;
  };
  const Case cases[] = {
      // Only AspectRate 1 gives the tall grid.
      {{.aspectRate = 1}, 0, 129, 9},
      {{.aspectRate = 0}, 0, 65, 17},
      {{.aspectRate = 2}, 0, 65, 17},
      {{.aspectRate = -1}, 0, 65, 17},
      {{.aspectRate = kInt32Max}, 0, 65, 17},
      // ClosedProfile is a signed comparison of Type with 2.
      {{.aspectRate = 1, .type = 2}, 0, 129, 9},
      {{.aspectRate = 1, .type = 3}, 1, 129, 9},
      {{.type = 7}, 1, 65, 17},
      {{.type = 8}, 1, 65, 17},
      {{.type = kInt32Max}, 1, 65, 17},
      {{.type = -1}, 0, 65, 17},
      {{.aspectRate = 1, .type = kInt32Min}, 0, 129, 9},
      // Crystal and Count change the rows computed, not the grid.
      {{.aspectRate = 1, .type = 4, .count = 0, .crystal = true}, 1, 129, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.shape));
    const Bytes grid = Generate(c.shape);
    EXPECT_EQ(ClosedProfile(grid), c.closedProfile);
    EXPECT_EQ(RowCount(grid), c.rowCount);
    EXPECT_EQ(ColumnCount(grid), c.columnCount);
  }
}

TEST(GridFrame, HeaderBytesAreLittleEndian) {
  const Bytes tall = Generate({.aspectRate = 1});
  EXPECT_EQ(Bytes(tall.begin() + 4, tall.begin() + 12),
            (Bytes{0x81, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00}));
  const Bytes wide = Generate({.aspectRate = 0});
  EXPECT_EQ(Bytes(wide.begin() + 4, wide.begin() + 12),
            (Bytes{0x41, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00}));
}

// Whatever the settings, the module writes only ClosedProfile's byte, the two counts
// and the grid's rows and columns: the host's marker bytes survive everywhere else.
TEST(GridFrame, LeavesEverythingOutsideTheGridAsTheHostFilledIt) {
  std::vector<Shape> shapes;
  for (int32_t type = -2; type <= 9; ++type) {
    for (int32_t aspectRate = 0; aspectRate <= 1; ++aspectRate) {
      for (const bool crystal : {false, true}) {
        shapes.push_back(
            {.aspectRate = aspectRate, .type = type, .crystal = crystal, .bigHole = type == 4});
      }
    }
  }
  // Tooth counts and depths at the edges of the arithmetic.
  for (const int64_t count : {0, -1, 1, 16, 1073741825, kInt32Max, kInt32Min}) {
    shapes.push_back({.aspectRate = 1, .type = 6, .count = count});
    shapes.push_back({.type = 5, .count = count, .crystal = true});
    shapes.push_back({.type = 7, .count = count});
  }
  for (const char* depth : {"-1e300", "1e300", "130", "126.0078125", "-127", "0"}) {
    shapes.push_back({.aspectRate = 1, .type = 6, .depth = depth});
    shapes.push_back({.type = 3, .depth = depth, .crystal = true});
  }

  for (const Shape& shape : shapes) {
    SCOPED_TRACE(Describe(shape));
    const Bytes grid = Generate(shape);
    ASSERT_TRUE(grid[0] == 0 || grid[0] == 1);
    for (std::size_t at = 1; at < 4; ++at) ASSERT_EQ(grid[at], MarkerByte(at)) << "byte " << at;
    for (std::size_t at = 12; at < kHeaderBytes; ++at) {
      ASSERT_EQ(grid[at], MarkerByte(at)) << "byte " << at;
    }
    const int rows = RowCount(grid);
    const int columns = ColumnCount(grid);
    for (int row = 0; row < rows; ++row) {
      for (int slot = columns; slot < 257; ++slot) {
        ASSERT_TRUE(HoldsMarker(grid, row, slot)) << "row " << row << " slot " << slot;
      }
    }
    for (std::size_t at = PointOffset(rows, 0); at < kBufferBytes; ++at) {
      ASSERT_EQ(grid[at], MarkerByte(at)) << "byte " << at << " beyond the last row";
    }
  }
}

// A full turn takes T = 4 x Count row steps (the product keeps its low 32 bits):
// computed rows from index T on repeat row 0 bit for bit, the rows before it do not.
TEST(GridFrame, RowsFromAFullTurnOnRepeatRowZero) {
  struct Case {
    Shape shape;
    int32_t toothCycle;
  };
  const Case cases[] = {
      // The wheel just closes in the last row.
      {{.aspectRate = 1, .count = 32}, 128},
      {{.aspectRate = 0, .count = 16}, 64},
      {{.aspectRate = 1, .count = 16, .crystal = true}, 64},
      // Fewer teeth: every row after the turn is row 0 again.
      {{.aspectRate = 1, .count = 5}, 20},
      {{.aspectRate = 0, .type = 2, .count = 3}, 12},
      {{.aspectRate = 1, .type = 1, .count = 4, .crystal = true}, 16},
      {{.aspectRate = 0, .type = 3, .count = 2, .crystal = true, .bigHole = false}, 8},
      {{.aspectRate = 1, .type = 5, .count = 7, .bigHole = true}, 28},
      {{.aspectRate = 0, .type = 6, .count = 5}, 20},
      {{.aspectRate = 1, .type = 7, .count = 9}, 36},
      {{.aspectRate = 0, .type = 4, .count = 1, .crystal = true}, 4},
      // The product wraps: 4 x 1073741825 and 4 x -1073741823 are both 4 mod 2^32.
      {{.aspectRate = 1, .count = 1073741825}, 4},
      {{.aspectRate = 0, .type = 4, .count = -1073741823}, 4},
      // Too many teeth for the grid: the surface stays open.
      {{.aspectRate = 0, .count = 32}, 128},
      {{.aspectRate = 1, .type = 3, .count = 33}, 132},
      {{.aspectRate = 0, .count = -536870913}, 2147483644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.shape));
    const Bytes grid = Generate(c.shape);
    const int rows = RowCount(grid);
    const int columns = ColumnCount(grid);
    const int step = c.shape.crystal ? 2 : 1;
    for (int i = 1; step * i < rows; ++i) {
      EXPECT_EQ(SameRow(grid, step * i, 0, columns), i >= c.toothCycle) << "row index " << i;
    }
  }
}

// With no positive tooth cycle no point is computed: row 0 stays as the host filled
// it and every other row is a copy of it.
TEST(GridFrame, WithoutAToothCycleEveryRowCopiesTheHostsRowZero) {
  struct Case {
    Shape shape;
  };
  const Case cases[] = {
      {{.aspectRate = 1, .count = 0}},
      {{.aspectRate = 0, .count = 0}},
      {{.aspectRate = 1, .type = 3, .count = -1}},
      {{.aspectRate = 0, .type = 6, .count = -32, .crystal = true}},
      {{.aspectRate = 1, .type = 7, .count = 0, .crystal = true}},
      {{.aspectRate = 0, .type = 7, .count = 0}},
      // 4 x Count wraps to zero or below.
      {{.aspectRate = 1, .type = 5, .count = 1073741824}},
      {{.aspectRate = 0, .type = 1, .count = kInt32Min}},
      {{.aspectRate = 1, .type = 2, .count = 536870912}},
      {{.aspectRate = 0, .type = 4, .count = kInt32Max, .bigHole = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.shape));
    const Bytes grid = Generate(c.shape);
    for (int row = 0; row < RowCount(grid); ++row) {
      for (int column = 0; column < ColumnCount(grid); ++column) {
        ASSERT_TRUE(HoldsMarkerOf(grid, row, column, 0, column))
            << "row " << row << " column " << column;
      }
    }
  }
}

// A Type above 7 writes no profile; the rest of the loop still runs over what the
// host left in the key columns.
TEST(GridFrame, TypeAboveSevenKeepsTheHostsKeyColumns) {
  for (const int32_t type : {8, 100, kInt32Max}) {
    SCOPED_TRACE(type);
    {
      // 9 columns, T = 128: rows 0 to 127 untouched, row 128 a copy of row 0.
      const Bytes grid = Generate({.aspectRate = 1, .type = type, .count = 32});
      EXPECT_EQ(ClosedProfile(grid), 1);
      for (int row = 0; row < 128; ++row) {
        for (int column = 0; column < 9; ++column) {
          ASSERT_TRUE(HoldsMarker(grid, row, column)) << "row " << row << " column " << column;
        }
      }
      for (int column = 0; column < 9; ++column) {
        EXPECT_TRUE(HoldsMarkerOf(grid, 128, column, 0, column)) << "column " << column;
      }
    }
    {
      // 17 columns: the even columns are the host's, the midpoint pass fills the odd ones.
      const Bytes grid = Generate({.aspectRate = 0, .type = type, .count = 32});
      for (int row = 0; row < 65; ++row) {
        for (int column = 0; column < 17; ++column) {
          ASSERT_EQ(HoldsMarker(grid, row, column), column % 2 == 0)
              << "row " << row << " column " << column;
        }
      }
    }
    {
      // With Crystal the odd columns and the odd rows repeat the host's points.
      const Bytes grid = Generate({.aspectRate = 0, .type = type, .count = 32, .crystal = true});
      for (int row = 0; row < 65; ++row) {
        const int computed = row - row % 2;
        for (int column = 0; column < 17; ++column) {
          ASSERT_TRUE(HoldsMarkerOf(grid, row, column, computed, column - column % 2))
              << "row " << row << " column " << column;
        }
      }
    }
  }
}

TEST(GridFrame, NegativeTypeGivesTheSpurDisc) {
  for (const int32_t aspectRate : {0, 1}) {
    const Bytes spur = Generate({.aspectRate = aspectRate, .type = 0});
    for (const int32_t type : {-1, -7, kInt32Min}) {
      SCOPED_TRACE(Describe({.aspectRate = aspectRate, .type = type}));
      const Bytes grid = Generate({.aspectRate = aspectRate, .type = type});
      EXPECT_EQ(ClosedProfile(grid), 0);
      EXPECT_EQ(Bytes(grid.begin() + 4, grid.begin() + 12),
                Bytes(spur.begin() + 4, spur.begin() + 12));
      for (int row = 0; row < RowCount(grid); ++row) {
        for (int column = 0; column < ColumnCount(grid); ++column) {
          ASSERT_TRUE(SameBits(ReadPoint(grid, row, column), ReadPoint(spur, row, column)))
              << "row " << row << " column " << column;
        }
      }
    }
  }
}

// In the 17-column grid the profiles of the rings and the band write only the even
// columns (the band its corners and sides); each odd column is then exactly the
// midpoint of its neighbours, in the rows before the full turn and in its copies of
// row 0 after it. (The discs have their own check; the wire has no midpoints.)
TEST(GridFrame, OddColumnsOfTheWideGridAreMidpointsOfTheirNeighbours) {
  std::vector<Shape> shapes;
  for (int32_t type = 3; type <= 6; ++type) {
    for (const bool bigHole : {false, true}) {
      shapes.push_back({.type = type, .count = 7, .bigHole = bigHole});
      shapes.push_back({.type = type, .count = 32, .depth = "110", .bigHole = bigHole});
    }
  }
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(Describe(shape));
    const Bytes grid = Generate(shape);
    ASSERT_EQ(ColumnCount(grid), 17);
    for (int row = 0; row < RowCount(grid); ++row) {
      for (int column = 1; column < 17; column += 2) {
        const Point left = ReadPoint(grid, row, column - 1);
        const Point right = ReadPoint(grid, row, column + 1);
        const Point middle{(left.x + right.x) / 2, (left.y + right.y) / 2, (left.z + right.z) / 2};
        ASSERT_TRUE(SameBits(ReadPoint(grid, row, column), middle))
            << "row " << row << " column " << column;
      }
    }
  }
}

// Crystal computes every other row at the angle of its row index and stores it twice;
// in the 17-column grid the odd columns repeat their left neighbour.
TEST(GridFrame, CrystalStoresEachComputedRowTwice) {
  std::vector<Shape> shapes;
  for (int32_t type = -1; type <= 5; ++type) {
    for (const int32_t aspectRate : {0, 1}) {
      shapes.push_back({.aspectRate = aspectRate, .type = type, .count = 7, .bigHole = type == 5});
    }
  }
  shapes.push_back({.aspectRate = 1, .type = 4, .count = 32, .bigHole = false});
  shapes.push_back({.aspectRate = 0, .type = 3, .count = 32, .depth = "-40", .bigHole = true});

  for (Shape shape : shapes) {
    SCOPED_TRACE(Describe(shape));
    shape.crystal = false;
    const Bytes plain = Generate(shape);
    shape.crystal = true;
    const Bytes faceted = Generate(shape);
    const int rows = RowCount(faceted);
    const int columns = ColumnCount(faceted);
    const int columnStep = columns == 9 ? 1 : 2;
    for (int i = 0; 2 * i < rows; ++i) {
      for (int column = 0; column < columns; column += columnStep) {
        ASSERT_TRUE(SameBits(ReadPoint(faceted, 2 * i, column), ReadPoint(plain, i, column)))
            << "row index " << i << " key column " << column;
      }
      for (int column = 1; columnStep == 2 && column < columns; column += 2) {
        ASSERT_TRUE(
            SameBits(ReadPoint(faceted, 2 * i, column), ReadPoint(faceted, 2 * i, column - 1)))
            << "row " << 2 * i << " column " << column;
      }
      if (2 * i + 1 < rows) {
        ASSERT_TRUE(SameRow(faceted, 2 * i + 1, 2 * i, columns)) << "row " << 2 * i + 1;
      }
    }
  }
}

// A closed cross-section ends where it starts: in every row of Types 3 to 7 the
// last column is column 0, bit for bit.
TEST(GridFrame, ClosedProfilesEndOnTheirFirstPoint) {
  for (int32_t type = 3; type <= 7; ++type) {
    for (const int32_t aspectRate : {0, 1}) {
      for (const bool crystal : {false, true}) {
        for (const bool bigHole : {false, true}) {
          const Shape shape{.aspectRate = aspectRate,
                            .type = type,
                            .count = 7,
                            .depth = "110",
                            .crystal = crystal,
                            .bigHole = bigHole};
          SCOPED_TRACE(Describe(shape));
          const Bytes grid = Generate(shape);
          ASSERT_EQ(ClosedProfile(grid), 1);
          const int last = ColumnCount(grid) - 1;
          for (int row = 0; row < RowCount(grid); ++row) {
            ASSERT_TRUE(SameBits(ReadPoint(grid, row, last), ReadPoint(grid, row, 0)))
                << "row " << row;
          }
        }
      }
    }
  }
}

// The row angle is (i / T) x 2 pi; the tooth radius is the tip radius for i mod 4 in
// {0, 1} and the root radius (kRoot, of Depth 20) for {2, 3}. Column 2k lies at the
// tooth radius.
TEST(GridFrame, RowAngleAndToothRadiusFollowTheRowIndex) {
  struct Case {
    Shape shape;
    int row;
    double x;
    double y;
  };
  const Case cases[] = {
      // Default settings: 65 rows over half a wheel.
      {{.aspectRate = 0, .count = 32}, 32, 0.0, kOuter},
      {{.aspectRate = 0, .count = 32}, 64, -kOuter, 0.0},
      {{.aspectRate = 0, .count = 32}, 2, 0.830687841794724, 0.0818156112900965},
      // Crystal: buffer row 2i at the angle of row index i.
      {{.aspectRate = 1, .count = 32, .crystal = true}, 64, 0.0, kOuter},
      {{.aspectRate = 1, .count = 32, .crystal = true}, 65, 0.0, kOuter},
      {{.aspectRate = 1, .count = 32, .crystal = true}, 128, -kOuter, 0.0},
      // Count 1073741825 wraps to T = 4: a quarter turn per row.
      {{.aspectRate = 1, .count = 1073741825}, 1, 0.0, kOuter},
      {{.aspectRate = 1, .count = 1073741825}, 2, -kRoot, 0.0},
      {{.aspectRate = 1, .count = 1073741825}, 3, 0.0, -kRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.shape) + " row " + std::to_string(c.row));
    const Bytes grid = Generate(c.shape);
    const Point point = ReadPoint(grid, c.row, ColumnCount(grid) == 9 ? 2 : 4);
    EXPECT_TRUE(Near(point.x, c.x));
    EXPECT_TRUE(Near(point.y, c.y));
  }
}

// RootRadius = 0.9921875 - Depth / 127, never below 0. Row 0 lies at angle 0, so its
// column k is exactly (RootRadius, 0, -0.9921875).
TEST(GridFrame, RootRadiusFollowsDepth) {
  struct Case {
    const char* depth;
    double rootRadius;
    double relative = 0.0;  // 0: exactly
  };
  const Case cases[] = {
      {"20", 0.8347071850393701},
      {"0", 0.9921875},  // no teeth
      {"-127", 1.9921875},
      // Just short of OuterRadius: 1/16256 less the rounding of 126/127.
      {"126", 1.0 / 16256.0, 1e-11},
      // Depth / 127 reaches OuterRadius exactly, then goes past it.
      {"126.0078125", 0.0},
      {"130", 0.0},
      {"1e300", 0.0},
  };
  for (const Case& c : cases) {
    for (const int32_t aspectRate : {0, 1}) {
      const Shape shape{.aspectRate = aspectRate, .depth = c.depth};
      SCOPED_TRACE(Describe(shape));
      const Bytes grid = Generate(shape);
      const Point point = ReadPoint(grid, 0, aspectRate == 1 ? 1 : 2);
      EXPECT_TRUE(Near(point.x, c.rootRadius, c.relative));
      EXPECT_EQ(point.y, 0.0);
      EXPECT_EQ(point.z, -0.9921875);
    }
  }
}

}  // namespace
}  // namespace torvik::test
