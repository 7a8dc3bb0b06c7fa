// SPDX-License-Identifier: MIT
// The columns between key points: midpoints of their neighbours, or with Crystal
// copies of the left one, for the faceted look.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
#include "generator/polar.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// The midpoint of a and b, correctly rounded: halving is exact, so only each sum rounds.
inline MeshPoint Midpoint(const MeshPoint& a, const MeshPoint& b) {
  return MeshPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

// The same for profile points.
inline ProfilePoint Midpoint(const ProfilePoint& a, const ProfilePoint& b) {
  return ProfilePoint{(a.xy + b.xy) / PlanePair{2.0, 2.0}, (a.z + b.z) / 2.0};
}

// The point between key points a and b: their midpoint, or with `crystal` a copy of a.
inline ProfilePoint Between(const ProfilePoint& a, const ProfilePoint& b, bool crystal) {
  return crystal ? a : Midpoint(a, b);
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
