// SPDX-License-Identifier: MIT
// Checks of a host buffer after a call, shared by the fuzz targets and the
// robustness tests, on the tests' own copy of the layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/support/buffer_layout.h"

namespace torvik::fuzz {

using layout::kHeaderBytes;
using layout::kPointBytes;
using layout::kRowBytes;
using layout::PointAt;

struct GridShape {
  int32_t rowCount;
  int32_t columnCount;
};

// RowCount and ColumnCount of the header when they are one of the two grids
// (129 x 9 or 65 x 17) and ClosedProfile is 0 or 1; {0, 0} otherwise.
GridShape HeaderShape(const std::byte* buffer);

// Offset of the first byte outside what a call may write (bytes 1-3 and 12-431,
// slots columnCount to 256 of rows below rowCount, every row from rowCount on)
// that no longer equals `marker`; -1 when all are intact.
std::ptrdiff_t FirstStrayByte(const std::byte* buffer, const std::byte* marker, GridShape shape);

// Offset of the first coordinate in rows below rowCount and columns below
// columnCount that is NaN or infinite; -1 when there is none.
std::ptrdiff_t FirstNonFinite(const std::byte* buffer, GridShape shape);

}  // namespace torvik::fuzz
