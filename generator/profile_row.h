// SPDX-License-Identifier: MIT
// What the profile rows of one call share, a row's key points, and how a family's rows
// go into the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
#include "generator/grid_shape.h"
#include "generator/midpoint_pass.h"
#include "generator/polar.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// The values of one call that its profile rows read, taken from the settings and the
// header before the first point is stored. The buffer is bytes, which may alias
// anything: a value read through a reference after a store would be read again, so a
// family's row loop copies these into locals before its first row.
struct ProfileCall {
  std::byte* buffer;
  int32_t profileRows;  // rows 0 to profileRows - 1 get a profile; at most T, so T > 0 there
  int32_t rowStep;      // s: computed row i goes to buffer row s x i
  int32_t columnStep;   // k: the key columns are 0, k, ..., 8k
  int32_t columnCount;  // as read back from the header
  double rootRadius;    // RootRadius
  int32_t type;
  bool bigHole;
  bool crystal;
};

// A row's nine key points, for columns 0, k, ..., 8k.
using KeyPoints = std::array<ProfilePoint, kKeyColumns>;

// Buffer row `row` := the nine key points, as columns 0 to 8 of the grid with column
// step 1.
inline void StoreTallRow(std::byte* buffer, int32_t row, const KeyPoints& key) {
  static_assert(kKeyColumns % 2 == 1, "the pairs leave the last key point alone");
#pragma GCC unroll 4
  for (int32_t j = 0; j + 1 < kKeyColumns; j += 2) {
    StoreProfilePointPair(buffer, row, j, key[static_cast<std::size_t>(j)],
                          key[static_cast<std::size_t>(j + 1)]);
  }
  StoreProfilePoint(buffer, row, kKeyColumns - 1, key[kKeyColumns - 1]);
}

// Buffer row `row` of the grid with column step 2 := key point j as column 2j, and
// column 2j + 1 := Between(key j, key j + 1).
inline void StoreWideRow(std::byte* buffer, int32_t row, const KeyPoints& key, bool crystal) {
#pragma GCC unroll 8
  for (int32_t j = 0; j + 1 < kKeyColumns; ++j) {
    const ProfilePoint& a = key[static_cast<std::size_t>(j)];
    const ProfilePoint& b = key[static_cast<std::size_t>(j + 1)];
    StoreProfilePointPair(buffer, row, 2 * j, a, Between(a, b, crystal));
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

}  // namespace torvik
