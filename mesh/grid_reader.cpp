// SPDX-License-Identifier: MIT
#include <cstring>

#include "mesh/grid.h"
#include "torvik/torvik_plugin.h"

namespace torvik::mesh {
namespace {

constexpr int32_t kRowSlots = TORVIK_ROW_STRIDE;
constexpr int32_t kMaxRows = TORVIK_MAX_ROW_COUNT;

double LoadDouble(const unsigned char* at) {
  double value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

bool ReadGrid(const unsigned char* buffer, Grid& grid, std::string& error) {
  int32_t rows;
  int32_t columns;
  std::memcpy(&rows, buffer + TORVIK_ROW_COUNT_OFFSET, sizeof rows);
  std::memcpy(&columns, buffer + TORVIK_COLUMN_COUNT_OFFSET, sizeof columns);
  if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kRowSlots) {
    error = "the module returned a grid of " + std::to_string(rows) + " x " +
            std::to_string(columns) + " points, which does not fit its buffer";
    return false;
  }
  grid.closedProfile = buffer[TORVIK_CLOSED_PROFILE_OFFSET] != 0;
  grid.rowCount = rows;
  grid.columnCount = columns;
  grid.points.clear();
  grid.points.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const unsigned char* at = buffer + TORVIK_POINT_OFFSET(static_cast<std::size_t>(row),
                                                             static_cast<std::size_t>(column));
      grid.points.push_back({LoadDouble(at), LoadDouble(at + 8), LoadDouble(at + 16)});
    }
  }
  return true;
}

}  // namespace torvik::mesh
