// What the profile rows of one call share, and the key points of one row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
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

}  // namespace torvik
