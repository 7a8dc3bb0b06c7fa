// SPDX-License-Identifier: MIT
// The module's result as the host reads it back: the header fields and the used
// part of the point grid, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "torvik/torvik_plugin.h"

namespace torvik::mesh {

struct GridPoint {
  double x;
  double y;
  double z;
};

struct Grid {
  bool closedProfile = false;
  int32_t rowCount = 0;
  int32_t columnCount = 0;
  std::vector<GridPoint> points;  // rowCount * columnCount, row by row
};

inline const GridPoint& At(const Grid& grid, int32_t row, int32_t column) {
  return grid.points[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columnCount) +
                     static_cast<std::size_t>(column)];
}

// Bytes of the buffer a host hands to PluginExecKV7: the header and 129 rows of 257
// slots, as the contract header lays them out.
inline constexpr std::size_t kMeshBufferBytes = TORVIK_MESH_BUFFER_SIZE;

// Reads a filled buffer of kMeshBufferBytes. Returns false, with the reason in
// `error`, when the header's counts do not describe a grid that fits the buffer.
bool ReadGrid(const unsigned char* buffer, Grid& grid, std::string& error);

}  // namespace torvik::mesh
