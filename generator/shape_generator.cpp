#include "generator/shape_generator.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "generator/band_wire_profiles.h"
#include "generator/disc_profiles.h"
#include "generator/profile_row.h"
#include "generator/profile_type.h"
#include "generator/ring_profiles.h"
#include "torvik/mesh_buffer.h"

namespace torvik {
namespace {

constexpr double kDepthScale = 127.0;  // Depth counts in 1/127 of the coordinate unit

constexpr int32_t kTurnedSteps = 4;   // the turned angle is row i + 4's, one tooth on
constexpr int32_t kShiftedSteps = 2;  // the shifted angle is row i + 2's, half a tooth on
constexpr int32_t kRowsPerTooth = 4;

// Room for every angle a call evaluates: the row angles of at most kMaxRowCount rows
// and the steps the turned angle looks ahead, and the bore corners of their teeth and
// one more. Bounded by the grid, never by Count, which may be far larger.
constexpr std::size_t kMaxAngleSteps = kMaxRowCount + kTurnedSteps;
constexpr std::size_t kMaxBoreCorners = (kMaxRowCount - 1) / kRowsPerTooth + 2;

// The angles a Type's profile reads besides the frame's.
struct AngleUse {
  bool rowAngle;    // every known Type; above them no profile reads an angle
  bool turned;      // HelicalDisc, HelicalRing
  bool shifted;     // HerringboneDisc, HerringboneRing
  bool corner;      // the ring Types without BigHole: the polygonal bore
  bool nextCorner;  // HelicalRing without BigHole: its top bore is one corner on
};

AngleUse AngleUseOf(const ShapeSettings& settings) {
  const int32_t type = settings.Type;
  const bool ring = type >= SpurRing && type <= HerringboneRing;
  return AngleUse{
      .rowAngle = type <= ToothedWire,
      .turned = type == HelicalDisc || type == HelicalRing,
      .shifted = type == HerringboneDisc || type == HerringboneRing,
      .corner = ring && !settings.BigHole,
      .nextCorner = type == HelicalRing && !settings.BigHole,
  };
}

void CopyRow(std::byte* buffer, int32_t from, int32_t to, int32_t columnCount) {
  for (int32_t column = 0; column < columnCount; ++column) {
    CopyPoint(buffer, from, column, to, column);
  }
}

// The odd columns of the 17-column grid between the key columns: midpoints of their
// neighbours, or copies of the left one for the faceted look.
void MidpointPass(std::byte* buffer, int32_t row, bool crystal) {
  // The even columns are read first, each whole, so that no read spans a point being
  // written in this pass.
  std::array<MeshPoint, 9> even;
  for (int32_t j = 0; j < 9; ++j) even[static_cast<std::size_t>(j)] = LoadPoint(buffer, row, 2 * j);
  for (int32_t j = 0; j < 8; ++j) {
    const MeshPoint& a = even[static_cast<std::size_t>(j)];
    const MeshPoint& b = even[static_cast<std::size_t>(j + 1)];
    StorePoint(buffer, row, 2 * j + 1,
               crystal ? a : MeshPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0});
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

  // Rows 0 to profileRows - 1 get a profile; the rest of the computed rows close the
  // turn.
  const int32_t profileRows = std::clamp(toothCycle, 0, computedRows);

  // Each angle once: the turned and the shifted angle of row i are the row angles of
  // rows i + 4 and i + 2, the same expression and so the same bits, even past a full
  // turn (for a small T); the four rows of a tooth share one bore corner, and the
  // helical ring's next corner, (t + 1.375) / Count, is the next tooth's, (t + 1) +
  // 0.375 being the same double as t + 1.375 for these small t. Neither table is
  // cleared: a row reads only entries written here.
  const AngleUse use = AngleUseOf(settings);
  std::array<SineCosine, kMaxAngleSteps> steps;
  int32_t stepCount = 0;
  if (use.rowAngle && profileRows > 0) {
    stepCount = profileRows + (use.turned ? kTurnedSteps : use.shifted ? kShiftedSteps : 0);
  }
  for (int32_t step = 0; step < stepCount; ++step) {
    steps[static_cast<std::size_t>(step)] = SinCos(TurnAngle(step, toothCycle));
  }
  std::array<SineCosine, kMaxBoreCorners> corners;
  int32_t cornerCount = 0;
  if (use.corner && profileRows > 0) {
    cornerCount = (profileRows - 1) / kRowsPerTooth + 1 + (use.nextCorner ? 1 : 0);
  }
  for (int32_t tooth = 0; tooth < cornerCount; ++tooth) {
    corners[static_cast<std::size_t>(tooth)] = SinCos(BoreCornerAngle(tooth, settings.Count));
  }
  const auto stepAt = [&](bool used, int32_t step) {
    return used ? steps[static_cast<std::size_t>(step)] : SineCosine{};
  };
  const auto cornerAt = [&](bool used, int32_t tooth) {
    return used ? corners[static_cast<std::size_t>(tooth)] : SineCosine{};
  };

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
        .angle = stepAt(use.rowAngle, i),
        .turned = stepAt(use.turned, i + kTurnedSteps),
        .shifted = stepAt(use.shifted, i + kShiftedSteps),
        .corner = cornerAt(use.corner, tooth),
        .nextCorner = cornerAt(use.nextCorner, tooth + 1),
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
