#include <cstring>

#include "host/grid.h"

namespace torvik::host {
namespace {

constexpr std::size_t kHeaderBytes = 432;
constexpr std::size_t kPointBytes = 24;
constexpr int32_t kRowSlots = 257;
constexpr std::size_t kRowBytes = kRowSlots * kPointBytes;
constexpr int32_t kMaxRows = 129;
static_assert(kHeaderBytes + kMaxRows * kRowBytes == kMeshBufferBytes);

double LoadDouble(const unsigned char* at) {
  double value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

bool ReadGrid(const unsigned char* buffer, Grid& grid, std::string& error) {
  int32_t rows;
  int32_t columns;
  std::memcpy(&rows, buffer + 4, sizeof rows);
  std::memcpy(&columns, buffer + 8, sizeof columns);
  if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kRowSlots) {
    error = "the module returned a grid of " + std::to_string(rows) + " x " +
            std::to_string(columns) + " points, which does not fit its buffer";
    return false;
  }
  grid.closedProfile = buffer[0] != 0;
  grid.rowCount = rows;
  grid.columnCount = columns;
  grid.points.clear();
  grid.points.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const unsigned char* at = buffer + kHeaderBytes + static_cast<std::size_t>(row) * kRowBytes +
                                static_cast<std::size_t>(column) * kPointBytes;
      grid.points.push_back({LoadDouble(at), LoadDouble(at + 8), LoadDouble(at + 16)});
    }
  }
  return true;
}

}  // namespace torvik::host
