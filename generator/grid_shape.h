// SPDX-License-Identifier: MIT
// The grid's shape: its size, which AspectRate chooses, and the rows that a call
// computes, which Crystal halves.
#pragma once

#include <cstdint>

#include "generator/geometry.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

struct GridSize {
  int32_t rowCount;
  int32_t columnCount;
  int32_t columnStep;  // ColumnStep k: the key columns are 0, k, ..., 8k
};

inline constexpr int32_t kTallAspectRate = 1;  // the one AspectRate of the tall grid
inline constexpr GridSize kTallGrid{TORVIK_TALL_ROW_COUNT, 9, 1};  // every column a key column
inline constexpr GridSize kWideGrid{TORVIK_WIDE_ROW_COUNT, 17,
                                    2};  // key columns and the columns between them

static_assert(kTallGrid.rowCount == kMaxRowCount, "the tall grid fills the host's buffer");
static_assert(kWideGrid.rowCount <= kMaxRowCount);
static_assert(kTallGrid.columnCount == (kKeyColumns - 1) * kTallGrid.columnStep + 1);
static_assert(kWideGrid.columnCount == (kKeyColumns - 1) * kWideGrid.columnStep + 1);
static_assert(kWideGrid.columnCount <= RowStride);

// Row steps between computed rows: with Crystal every other buffer row is computed and
// the row after it is its copy.
inline constexpr int32_t kPlainRowStep = 1;
inline constexpr int32_t kCrystalRowStep = 2;

struct GridShape {
  int32_t rowCount;      // RowCount, as the header holds it
  int32_t columnCount;   // ColumnCount, as the header holds it
  int32_t columnStep;    // k
  int32_t rowStep;       // s: computed row i goes to buffer row s x i
  int32_t computedRows;  // n: RowCount, or with Crystal (RowCount - 1) div 2 + 1
};

inline GridSize GridSizeOf(int32_t aspectRate) {
  return aspectRate == kTallAspectRate ? kTallGrid : kWideGrid;
}

// The shape of a grid whose header holds `stored`: the last buffer row is always a
// computed one.
inline GridShape GridShapeOf(const GridSize& stored, bool crystal) {
  const int32_t rowStep = crystal ? kCrystalRowStep : kPlainRowStep;
  return GridShape{
      .rowCount = stored.rowCount,
      .columnCount = stored.columnCount,
      .columnStep = stored.columnStep,
      .rowStep = rowStep,
      .computedRows = (stored.rowCount - 1) / rowStep + 1,
  };
}

}  // namespace torvik
