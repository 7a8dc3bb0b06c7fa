// The columns between key points: midpoints of their neighbours, or with Crystal
// copies of the left one, for the faceted look.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
#include "generator/grid_shape.h"
#include "generator/profile_row.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// (a + b) / 2, coordinate by coordinate.
inline MeshPoint Midpoint(const MeshPoint& a, const MeshPoint& b) {
  return MeshPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

// The point between key points a and b: their midpoint, or with `crystal` a copy of a.
inline MeshPoint Between(const MeshPoint& a, const MeshPoint& b, bool crystal) {
  return crystal ? a : Midpoint(a, b);
}

// Stores a row's key points into buffer row `row`: with column step 1 as columns 0 to 8;
// with column step 2 as columns 0, 2, ..., 16, and column 2j + 1 := Between(key j,
// key j + 1). Each point is stored once, in address order, from the values in hand:
// nothing is read back from the buffer.
inline void StoreKeyRow(std::byte* buffer, int32_t row, const KeyPoints& key, int32_t columnStep,
                        bool crystal) {
  if (columnStep == kTallGrid.columnStep) {
#pragma GCC unroll 9
    for (int32_t j = 0; j < kKeyColumns; ++j) {
      StorePoint(buffer, row, j, key[static_cast<std::size_t>(j)]);
    }
    return;
  }
#pragma GCC unroll 8
  for (int32_t j = 0; j + 1 < kKeyColumns; ++j) {
    const MeshPoint& a = key[static_cast<std::size_t>(j)];
    const MeshPoint& b = key[static_cast<std::size_t>(j + 1)];
    StorePoint(buffer, row, 2 * j, a);
    StorePoint(buffer, row, 2 * j + 1, Between(a, b, crystal));
  }
  StorePoint(buffer, row, 2 * (kKeyColumns - 1), key[kKeyColumns - 1]);
}

// The columns between the nine key columns 0, 2, ..., 16 of `row` in the grid with
// column step 2, from what the buffer holds there: column 2j + 1 := the midpoint of
// columns 2j and 2j + 2, or with `crystal` a copy of column 2j. Reads only the even
// columns and writes only the odd ones. For rows whose key columns the host filled.
inline void MidpointPass(std::byte* buffer, int32_t row, bool crystal) {
  // The even columns are read first, each whole, so that no read spans a point being
  // written in this pass.
  std::array<MeshPoint, kKeyColumns> even;
  for (int32_t j = 0; j < kKeyColumns; ++j) {
    even[static_cast<std::size_t>(j)] = LoadPoint(buffer, row, 2 * j);
  }
  for (int32_t j = 0; j + 1 < kKeyColumns; ++j) {
    const MeshPoint& a = even[static_cast<std::size_t>(j)];
    const MeshPoint& b = even[static_cast<std::size_t>(j + 1)];
    StorePoint(buffer, row, 2 * j + 1, crystal ? a : Midpoint(a, b));
  }
}

}  // namespace torvik
