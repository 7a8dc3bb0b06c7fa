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

// What every computed row of one call shares.
struct RowFrame {
  std::byte* buffer;
  const ShapeSettings& settings;
  int32_t rowStep;
  int32_t columnStep;
  double rootRadius;
  int32_t toothCycle;
  int32_t profileRows;  // rows 0 to profileRows - 1 get a profile; the rest close the turn
  AngleUse use;         // the angles the rows' profiles read
};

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

void ProfileStep(const ProfileRow& row, const WireSection& wire) {
  const int32_t type = row.settings.Type;
  if (type <= HerringboneDisc) {
    DiscProfile(row);
  } else if (type <= HerringboneRing) {
    RingProfile(row);
  } else if (type == ToothedBand) {
    BandProfile(row);
  } else if (type == ToothedWire) {
    WireProfile(row, wire);
  }
  // Above the known Types no profile is written: the key columns keep what the host
  // left there, and the rest of the row loop carries it.
}

// Computed rows 0 to counters.computedRows - 1 into buffer rows 0, s, 2s, ..., each
// over columns 0 to counters.columnCount - 1: a profile and, in the grid with column
// step 2, the midpoint pass for the rows before the full turn; a copy of row 0 from
// the full turn on.
void RowLoop(const RowFrame& frame, const AngleTable& angles, const WireSection& wire,
             const GeneratorCounters& counters) {
  // Locals, so that the loop keeps them in registers across its stores to the buffer.
  std::byte* const buffer = frame.buffer;
  const int32_t computedRows = counters.computedRows;
  const int32_t columnCount = counters.columnCount;
  const int32_t rowStep = frame.rowStep;
  const int32_t columnStep = frame.columnStep;
  const double rootRadius = frame.rootRadius;
  const int32_t profileRows = frame.profileRows;
  const AngleUse use = frame.use;
  const bool crystal = frame.settings.Crystal;

  for (int32_t i = 0; i < computedRows; ++i) {
    const int32_t g = rowStep * i;
    if (i >= profileRows) {
      // A full turn is reached (or Count gives none): repeating row 0 closes the seam
      // without a rounding difference.
      CopyRow(buffer, 0, g, columnCount);
      continue;
    }
    const int32_t tooth = i / kRowsPerTooth;
    const ProfileRow row{
        .buffer = buffer,
        .bufferRow = g,
        .index = i,
        .angle = StepAngle(angles, use.rowAngle, i),
        .turned = StepAngle(angles, use.turned, i + kTurnedSteps),
        .shifted = StepAngle(angles, use.shifted, i + kShiftedSteps),
        .corner = CornerAngle(angles, use.corner, tooth),
        .nextCorner = CornerAngle(angles, use.nextCorner, tooth + 1),
        .toothRadius = ToothRadiusOf(i, rootRadius),
        .rootRadius = rootRadius,
        .columnStep = columnStep,
        .toothCycle = frame.toothCycle,
        .columnCount = columnCount,
        .settings = frame.settings,
    };
    ProfileStep(row, wire);
    // The wire puts every column on its circle; every other Type leaves the odd columns
    // of the wide grid to the midpoint pass.
    if (columnStep == kWideGrid.columnStep && frame.settings.Type != ToothedWire) {
      MidpointPass(buffer, g, crystal);
    }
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
  const RowFrame frame{
      .buffer = buffer,
      .settings = settings,
      .rowStep = grid.rowStep,
      .columnStep = grid.columnStep,
      .rootRadius = RootRadiusOf(settings.Depth),
      .toothCycle = toothCycle,
      .profileRows = std::clamp(toothCycle, 0, grid.computedRows),
      .use = AngleUseOf(settings),
  };

  AngleTable angles;
  FillAngleTable(angles, settings, frame.use, toothCycle, frame.profileRows);
  // The wire's section is the same in every row.
  WireSection wire{};
  if (settings.Type == ToothedWire) wire = MakeWireSection(grid.columnCount);

  RowLoop(frame, angles, wire, counters);
  if (settings.Crystal) DuplicateComputedRows(buffer, grid.rowCount, counters);
}

}  // namespace torvik
