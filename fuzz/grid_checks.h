// Checks of a host buffer after a call, shared by the fuzz targets and the
// robustness tests. Layout constants are written out here on their own, not taken
// from the module's sources.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvik::fuzz {

inline constexpr std::size_t kHeaderBytes = 432;
inline constexpr std::size_t kPointBytes = 24;
inline constexpr std::size_t kRowBytes = 257 * kPointBytes;

constexpr std::size_t PointAt(int32_t row, int32_t column) {
  return kHeaderBytes + static_cast<std::size_t>(row) * kRowBytes +
         static_cast<std::size_t>(column) * kPointBytes;
}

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
