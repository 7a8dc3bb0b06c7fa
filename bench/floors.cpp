#include "bench/floors.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>

#include "generator/sine_cosine.h"
#include "torvik/mesh_buffer.h"

namespace torvik::bench {
namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr int32_t kMaxColumnCount = 17;

}  // namespace

GridShape ShapeOf(int32_t aspectRate, int32_t count) {
  GridShape grid{};
  grid.rowCount = aspectRate == 1 ? 129 : 65;
  grid.columnCount = aspectRate == 1 ? 9 : 17;
  grid.toothCycle = 4 * count;
  grid.computedRows = grid.toothCycle < grid.rowCount ? grid.toothCycle : grid.rowCount;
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
  benchmark::ClobberMemory();
}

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
  benchmark::DoNotOptimize(pairs.data());
  StoreRows(buffer, grid);
}

void LibrarySinCosAndStore(std::byte* buffer, const GridShape& grid) {
  std::array<double, 2 * kMaxRowCount> pairs;
  for (int32_t r = 0; r < grid.computedRows; ++r) {
    const auto at = 2 * static_cast<std::size_t>(r);
    ::sincos(RowAngle(grid, r), &pairs[at], &pairs[at + 1]);
  }
  benchmark::DoNotOptimize(pairs.data());
  StoreRows(buffer, grid);
}

}  // namespace torvik::bench
