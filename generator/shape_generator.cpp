#include "generator/shape_generator.h"

#include "generator/band_wire_profiles.h"
#include "generator/disc_profiles.h"
#include "generator/profile_row.h"
#include "generator/profile_type.h"
#include "generator/ring_profiles.h"
#include "plugin/mesh_buffer.h"

namespace torvik {
namespace {

constexpr double kDepthScale = 127.0;  // Depth counts in 1/127 of the coordinate unit

void CopyRow(std::byte* buffer, int32_t from, int32_t to, int32_t columnCount) {
  for (int32_t column = 0; column < columnCount; ++column) {
    CopyPoint(buffer, from, column, to, column);
  }
}

// The odd columns of the 17-column grid between the key columns: midpoints of their
// neighbours, or copies of the left one for the faceted look.
void MidpointPass(std::byte* buffer, int32_t row, bool crystal) {
  for (int32_t j = 0; j < 8; ++j) {
    if (crystal) {
      CopyPoint(buffer, row, 2 * j, row, 2 * j + 1);
    } else {
      PutMidpoint(buffer, row, 2 * j, 2 * j + 2, 2 * j + 1);
    }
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

}  // namespace

void ShapeGenerator(std::byte* buffer, const ShapeSettings& settings, GeneratorCounters& counters) {
  const bool tallGrid = settings.AspectRate == 1;  // 129 x 9 rather than 65 x 17
  StoreByte(buffer, kClosedProfileOffset, settings.Type > HerringboneDisc ? 1 : 0);
  StoreInt32(buffer, kRowCountOffset, tallGrid ? 129 : 65);
  StoreInt32(buffer, kColumnCountOffset, tallGrid ? 9 : 17);
  // The header as stored is what bounds every row and column written below.
  const int32_t rowCount = LoadInt32(buffer, kRowCountOffset);
  const int32_t columnCount = LoadInt32(buffer, kColumnCountOffset);
  const int32_t columnStep = tallGrid ? 1 : 2;

  const bool crystal = settings.Crystal;
  const int32_t rowStep = crystal ? 2 : 1;
  counters.computedRows = crystal ? (rowCount - 1) / 2 + 1 : rowCount;
  counters.columnCount = columnCount;
  const int32_t computedRows = counters.computedRows;

  double rootRadius = OuterRadius - settings.Depth / kDepthScale;
  if (rootRadius <= 0.0) rootRadius = 0.0;

  // 4 x Count keeps its low 32 bits, as two's-complement hardware gives it.
  const auto toothCycle = static_cast<int32_t>(static_cast<uint32_t>(settings.Count) * 4u);

  // The wire's section is the same in every row.
  WireSection wire{};
  if (settings.Type == ToothedWire) wire = MakeWireSection(columnCount);

  for (int32_t i = 0; i < computedRows; ++i) {
    const int32_t g = rowStep * i;
    if (i >= toothCycle) {
      // A full turn is reached (or Count gives none): repeating row 0 closes the seam
      // without a rounding difference.
      CopyRow(buffer, 0, g, columnCount);
      continue;
    }
    const ProfileRow row{
        .buffer = buffer,
        .bufferRow = g,
        .index = i,
        .angle = SinCos(TurnAngle(i, toothCycle)),
        .toothRadius = i % 4 < 2 ? OuterRadius : rootRadius,
        .rootRadius = rootRadius,
        .columnStep = columnStep,
        .toothCycle = toothCycle,
        .columnCount = columnCount,
        .settings = settings,
    };
    ProfileStep(row, wire);
    if (columnStep == 2 && settings.Type != ToothedWire) MidpointPass(buffer, g, crystal);
  }

  if (crystal) {
    for (int32_t i = 0; i < computedRows; ++i) {
      if (2 * i + 1 < rowCount) CopyRow(buffer, 2 * i, 2 * i + 1, columnCount);
    }
  }
}

}  // namespace torvik
