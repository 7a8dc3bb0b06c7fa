// SPDX-License-Identifier: MIT
#include "generator/shape_generator.h"

#include <algorithm>

#include "generator/angle_table.h"
#include "generator/band_wire_profiles.h"
#include "generator/disc_profiles.h"
#include "generator/geometry.h"
#include "generator/grid_shape.h"
#include "generator/midpoint_pass.h"
#include "generator/profile_row.h"
#include "generator/profile_type.h"
#include "generator/ring_profiles.h"
#include "torvik/mesh_buffer.h"

namespace torvik {
namespace {

// Stores ClosedProfile, RowCount and ColumnCount, in that order, and returns the
// grid's shape with the counts as the header holds them: the header as stored is what
// bounds every row and column written after it.
GridShape WriteHeader(std::byte* buffer, const ShapeSettings& settings) {
  const GridSize size = GridSizeOf(settings.AspectRate);
  StoreByte(buffer, kClosedProfileOffset, IsClosedProfile(settings.Type) ? 1 : 0);
  StoreInt32(buffer, kRowCountOffset, size.rowCount);
  StoreInt32(buffer, kColumnCountOffset, size.columnCount);
  const GridSize stored{
      .rowCount = LoadInt32(buffer, kRowCountOffset),
      .columnCount = LoadInt32(buffer, kColumnCountOffset),
      .columnStep = size.columnStep,
  };
  return GridShapeOf(stored, settings.Crystal);
}

void CopyRow(std::byte* buffer, int32_t from, int32_t to, int32_t columnCount) {
  for (int32_t column = 0; column < columnCount; ++column) {
    CopyPoint(buffer, from, column, to, column);
  }
}

// The rows of a Type above the known ones, which get no profile: their key columns
// keep what the host left there, and in the grid with column step 2 the midpoint pass
// still fills the columns between from those contents.
void HostKeyRows(const ProfileCall& call) {
  if (call.columnStep != kWideGrid.columnStep) return;
  std::byte* const buffer = call.buffer;
  const int32_t profileRows = call.profileRows;
  const int32_t rowStep = call.rowStep;
  const bool crystal = call.crystal;
  for (int32_t i = 0; i < profileRows; ++i) MidpointPass(buffer, rowStep * i, crystal);
}

// Computed rows from profileRows to computedRows - 1: a full turn is reached (or Count
// gives none), and repeating row 0 closes the seam without a rounding difference.
void CloseTurn(std::byte* buffer, const ProfileCall& call, const GeneratorCounters& counters) {
  const int32_t computedRows = counters.computedRows;
  const int32_t columnCount = counters.columnCount;
  const int32_t rowStep = call.rowStep;
  for (int32_t i = call.profileRows; i < computedRows; ++i) {
    CopyRow(buffer, 0, rowStep * i, columnCount);
  }
}

// Crystal's second half: buffer row 2i + 1 := row 2i for every computed row i that
// has a buffer row after it.
void DuplicateComputedRows(std::byte* buffer, int32_t rowCount, const GeneratorCounters& counters) {
  const int32_t computedRows = counters.computedRows;
  const int32_t columnCount = counters.columnCount;
  for (int32_t i = 0; i < computedRows; ++i) {
    const int32_t g = kCrystalRowStep * i;
    if (g + 1 < rowCount) CopyRow(buffer, g, g + 1, columnCount);
  }
}

}  // namespace

void ShapeGenerator(std::byte* buffer, const ShapeSettings& settings, GeneratorCounters& counters) {
  const GridShape grid = WriteHeader(buffer, settings);
  counters.computedRows = grid.computedRows;
  counters.columnCount = grid.columnCount;

  const int32_t toothCycle = ToothCycleOf(settings.Count);
  // Rows 0 to profileRows - 1 get a profile; the rest of the computed rows close the turn.
  const ProfileCall call{
      .buffer = buffer,
      .profileRows = std::clamp(toothCycle, 0, grid.computedRows),
      .rowStep = grid.rowStep,
      .columnStep = grid.columnStep,
      .columnCount = grid.columnCount,
      .rootRadius = RootRadiusOf(settings.Depth),
      .type = settings.Type,
      .bigHole = settings.BigHole,
      .crystal = settings.Crystal,
  };

  AngleTable angles;
  FillAngleTable(angles, settings, AngleUseOf(settings), toothCycle, call.profileRows);

  // One row loop per family, chosen once for the call.
  switch (FamilyOf(call.type)) {
    case ProfileFamily::Disc:
      DiscRows(call, angles);
      break;
    case ProfileFamily::Ring:
      RingRows(call, angles);
      break;
    case ProfileFamily::Band:
      BandRows(call, angles);
      break;
    case ProfileFamily::Wire:
      WireRows(call, angles);
      break;
    case ProfileFamily::None:
      HostKeyRows(call);
      break;
  }
  CloseTurn(buffer, call, counters);
  if (call.crystal) DuplicateComputedRows(buffer, grid.rowCount, counters);
}

}  // namespace torvik
