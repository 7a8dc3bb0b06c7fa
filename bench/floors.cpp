// SPDX-License-Identifier: MIT
#include "bench/floors.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>

#include "generator/geometry.h"
#include "generator/profile_type.h"
#include "generator/sine_cosine.h"
#include "torvik/mesh_buffer.h"

namespace torvik::bench {
namespace {

// The widest grid ShapeOf returns, so one row buffer of this size serves both grids.
constexpr int32_t kMaxColumnCount = 17;

}  // namespace

GridShape ShapeOf(int32_t aspectRate, int32_t count) {
  GridShape grid{};
  grid.rowCount = aspectRate == 1 ? 129 : 65;
  grid.columnCount = aspectRate == 1 ? 9 : 17;
  grid.toothCycle = 4 * count;
  // Rows past the tooth cycle repeat earlier angles. Count 32 gives a cycle of 128, so 128 of the
  // 129 rows are computed; Count 40 gives 160, so all 129 are.
  grid.computedRows = grid.toothCycle < grid.rowCount ? grid.toothCycle : grid.rowCount;
  // A negative count would otherwise leave a negative number of rows.
  if (grid.computedRows < 0) grid.computedRows = 0;
  return grid;
}

namespace {

// Every point of the grid's rows stored, one memcpy per row.
void StoreRows(std::byte* buffer, const GridShape& grid) {
  std::array<MeshPoint, kMaxColumnCount> row{};
  const std::size_t rowBytes = static_cast<std::size_t>(grid.columnCount) * sizeof(MeshPoint);
  for (int32_t r = 0; r < grid.rowCount; ++r) {
    std::memcpy(buffer + PointOffset(r, 0), row.data(), rowBytes);
  }
  // Makes the stores count as observed, so the compiler cannot drop them as overwritten by the
  // next iteration.
  benchmark::ClobberMemory();
}

// Needs a nonzero toothCycle. With a cycle of 128, row 32 lies at a quarter of kFullTurn.
double RowAngle(const GridShape& grid, int32_t r) {
  return static_cast<double>(r) / static_cast<double>(grid.toothCycle) * kFullTurn;
}

}  // namespace

void SinCosAndStore(std::byte* buffer, const GridShape& grid) {
  // The two parts one after the other, so that each costs what it costs alone: the sum
  // of the parts is the floor.
  std::array<SineCosine, kMaxRowCount> pairs;
  for (int32_t r = 0; r < grid.computedRows; ++r) {
    pairs[static_cast<std::size_t>(r)] = SinCos(RowAngle(grid, r));
  }
  // Nothing reads the pairs, so without this the loop above could be optimised away.
  benchmark::DoNotOptimize(pairs.data());
  StoreRows(buffer, grid);
}

ShapeAngles ShapeAnglesOf(int32_t type, const GridShape& grid) {
  ShapeAngles angles{};
  if (type == HelicalDisc || type == HelicalRing) angles.stepsAhead = kTurnedSteps;
  if (type == HerringboneDisc || type == HerringboneRing) angles.stepsAhead = kShiftedSteps;
  // Without the check for rows, truncating division would turn 0 rows into one corner.
  if (type >= SpurRing && type <= HerringboneRing && grid.computedRows > 0) {
    // Rounds up, so a tooth begun by the last rows counts: at four rows per tooth, 128 rows give
    // 32 and 129 give 33.
    angles.corners = (grid.computedRows - 1) / kRowsPerTooth + 1 + (type == HelicalRing ? 1 : 0);
  }
  return angles;
}

void ShapeSinCosAndStore(std::byte* buffer, const GridShape& grid, const ShapeAngles& angles,
                         int32_t count) {
  // Rows, steps ahead and corners share this array: up to 129 + 4 + 34 = 167 pairs.
  std::array<SineCosine, 2 * kMaxRowCount> pairs;
  std::size_t next = 0;
  for (int32_t r = 0; r < grid.computedRows + angles.stepsAhead; ++r) {
    pairs[next++] = SinCos(RowAngle(grid, r));
  }
  for (int32_t tooth = 0; tooth < angles.corners; ++tooth) {
    // The corner sits 3/8 of a tooth into it.
    pairs[next++] = SinCos((static_cast<double>(tooth) + 0.375) / count * kFullTurn);
  }
  benchmark::DoNotOptimize(pairs.data());
  StoreRows(buffer, grid);
}

void LibrarySinCosAndStore(std::byte* buffer, const GridShape& grid) {
  std::array<double, 2 * kMaxRowCount> pairs;
  for (int32_t r = 0; r < grid.computedRows; ++r) {
    // Sine and cosine lie side by side: row 3 fills elements 6 and 7.
    const auto at = 2 * static_cast<std::size_t>(r);
    ::sincos(RowAngle(grid, r), &pairs[at], &pairs[at + 1]);
  }
  benchmark::DoNotOptimize(pairs.data());
  StoreRows(buffer, grid);
}

}  // namespace torvik::bench
