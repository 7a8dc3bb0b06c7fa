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

// The same for profile points.
inline ProfilePoint Midpoint(const ProfilePoint& a, const ProfilePoint& b) {
  return ProfilePoint{(a.xy + b.xy) / PlanePair{2.0, 2.0}, (a.z + b.z) / 2.0};
}

// The point between key points a and b: their midpoint, or with `crystal` a copy of a.
inline ProfilePoint Between(const ProfilePoint& a, const ProfilePoint& b, bool crystal) {
  return crystal ? a : Midpoint(a, b);
}

// Buffer row `row` := the nine key points, as columns 0 to 8 of the grid with column
// step 1.
inline void StoreTallRow(std::byte* buffer, int32_t row, const KeyPoints& key) {
#pragma GCC unroll 9
  for (int32_t j = 0; j < kKeyColumns; ++j) {
    StoreProfilePoint(buffer, row, j, key[static_cast<std::size_t>(j)]);
  }
}

// Buffer row `row` of the grid with column step 2 := key point j as column 2j, and
// column 2j + 1 := Between(key j, key j + 1).
inline void StoreWideRow(std::byte* buffer, int32_t row, const KeyPoints& key, bool crystal) {
#pragma GCC unroll 8
  for (int32_t j = 0; j + 1 < kKeyColumns; ++j) {
    const ProfilePoint& a = key[static_cast<std::size_t>(j)];
    const ProfilePoint& b = key[static_cast<std::size_t>(j + 1)];
    StoreProfilePoint(buffer, row, 2 * j, a);
    StoreProfilePoint(buffer, row, 2 * j + 1, Between(a, b, crystal));
  }
  StoreProfilePoint(buffer, row, 2 * (kKeyColumns - 1), key[kKeyColumns - 1]);
}

// Rows 0 to call.profileRows - 1, buffer row s x i := the key points keysOf(i) and in
// the grid with column step 2 the columns between them. Each point is stored once, in
// address order, from the values in hand: nothing is read back from the buffer. The
// layout is chosen once for all rows, so that each row loop goes straight from its key
// points to its stores; flattened, so that keysOf is inlined into all three loops.
template <typename KeysOf>
[[gnu::flatten]] void StoreKeyRows(const ProfileCall& call, KeysOf keysOf) {
  std::byte* const buffer = call.buffer;
  const int32_t profileRows = call.profileRows;
  const int32_t rowStep = call.rowStep;
  if (call.columnStep == kTallGrid.columnStep) {
    for (int32_t i = 0; i < profileRows; ++i) StoreTallRow(buffer, rowStep * i, keysOf(i));
  } else if (call.crystal) {
    for (int32_t i = 0; i < profileRows; ++i) StoreWideRow(buffer, rowStep * i, keysOf(i), true);
  } else {
    for (int32_t i = 0; i < profileRows; ++i) StoreWideRow(buffer, rowStep * i, keysOf(i), false);
  }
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
