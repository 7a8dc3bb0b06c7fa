// SPDX-License-Identifier: MIT
// The generator's share of the least work a call must do: one sine and cosine pair
// for each computed row, and every point of the grid stored at its place in a buffer
// laid out as the host's. The floor counts no other angle: most of them are another
// row's angle, but a few are not and still cost a pair each in the call (a faceted
// bore's corners, one per tooth; the turned or shifted angles past the last row), so
// those shapes sit a little further above it. The shape floor counts those too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvik::bench {

// The grid of one typical setting (Crystal off).
struct GridShape {
  int32_t rowCount;      // 129 or 65
  int32_t columnCount;   // 9 or 17
  int32_t toothCycle;    // 4 x Count
  int32_t computedRows;  // rows below toothCycle: the ones with an angle of their own
};

GridShape ShapeOf(int32_t aspectRate, int32_t count);

// The angles a Type's call evaluates beside its computed rows' (BigHole off): row
// angles past the last row, and the faceted bore's corners.
struct ShapeAngles {
  int32_t stepsAhead;  // 4 for the helical Types, 2 for the herringbone ones, else 0
  int32_t corners;     // the rings': one per tooth of the computed rows, the helical ring one more
};

ShapeAngles ShapeAnglesOf(int32_t type, const GridShape& grid);

// One torvik::SinCos per computed row of `grid`, at the row's angle, and a memcpy of
// each of the grid's rows of points into `buffer` (at least 796104 bytes).
void SinCosAndStore(std::byte* buffer, const GridShape& grid);

// The same with a pair for every angle the shape evaluates: the rows', and `angles`
// for Count `count`. The floor a shape's call would have if each angle it needs counted.
void ShapeSinCosAndStore(std::byte* buffer, const GridShape& grid, const ShapeAngles& angles,
                         int32_t count);

// The same with the C library's sincos in place of torvik::SinCos: what a user's own
// code would use, faster and not correctly rounded.
void LibrarySinCosAndStore(std::byte* buffer, const GridShape& grid);

}  // namespace torvik::bench
