// The columns between key points: midpoints of their neighbours, or with Crystal
// copies of the left one, for the faceted look.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// (a + b) / 2, coordinate by coordinate.
inline MeshPoint Midpoint(const MeshPoint& a, const MeshPoint& b) {
  return MeshPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

// The columns between the nine key columns 0, 2, ..., 16 of `row` in the grid with
// column step 2: column 2j + 1 := the midpoint of columns 2j and 2j + 2, or with
// `crystal` a copy of column 2j. Reads only the even columns and writes only the odd
// ones.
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
