// SPDX-License-Identifier: MIT
#include "generator/band_wire_profiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/grid_shape.h"
#include "generator/midpoint_pass.h"
#include "generator/polar.h"
#include "generator/sine_cosine.h"
#include "torvik/mesh_buffer.h"

namespace torvik {
namespace {

constexpr double kBandWidth = TORVIK_BAND_SECTION;   // 20/127, the band's radial width
constexpr double kHalfHeight = 0.07874015748031496;  // 10/127, half the band; the wire's radius

// The wire's section, the same in every row and so worked out once per call: for
// psi_j = (j x 2 pi) / (columns - 1), j = 0 .. columns - 2, the point's radius
// (R - 10/127) + 10/127 x sin psi_j, for the tip and the root value of R, and its
// height 10/127 x (0 - cos psi_j).
struct WireSection {
  static constexpr std::size_t kMaxPoints = kWideGrid.columnCount - 1;  // the largest grid's
  std::array<PlanePair, kMaxPoints> tipRadius;   // R = OuterRadius, in both lanes
  std::array<PlanePair, kMaxPoints> rootRadius;  // R = RootRadius, in both lanes
  std::array<double, kMaxPoints> height;
  int32_t points;  // columns - 1, at most kMaxPoints
};

// The sines and cosines of the section's angles for 16 points, (j x 2 pi) / 16: the
// same doubles that SinCos gives for them, written out because they are the same in
// every call. Those of 8 points are every second one, j x 2 pi being exact when doubled
// and the division by 8 or 16 exact.
constexpr std::array<SineCosine, kWireTablePoints> kSectionAngles = {{
    {0x0p+0, 0x1p+0},
    {0x1.87de2a6aea963p-2, 0x1.d906bcf328d46p-1},
    {0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {0x1.d906bcf328d46p-1, 0x1.87de2a6aea964p-2},
    {0x1p+0, 0x1.1a62633145c07p-54},
    {0x1.d906bcf328d46p-1, -0x1.87de2a6aea962p-2},
    {0x1.6a09e667f3bcdp-1, -0x1.6a09e667f3bccp-1},
    {0x1.87de2a6aea965p-2, -0x1.d906bcf328d46p-1},
    {0x1.1a62633145c07p-53, -0x1p+0},
    {-0x1.87de2a6aea961p-2, -0x1.d906bcf328d47p-1},
    {-0x1.6a09e667f3bccp-1, -0x1.6a09e667f3bcep-1},
    {-0x1.d906bcf328d44p-1, -0x1.87de2a6aea96dp-2},
    {-0x1p+0, -0x1.a79394c9e8a0ap-53},
    {-0x1.d906bcf328d45p-1, 0x1.87de2a6aea967p-2},
    {-0x1.6a09e667f3bcep-1, 0x1.6a09e667f3bcbp-1},
    {-0x1.87de2a6aea96ep-2, 0x1.d906bcf328d44p-1},
}};

// The section for a grid of `columnCount` columns (9 or 17) and the call's RootRadius.
WireSection MakeWireSection(int32_t columnCount, double root) {
  WireSection section{};
  const int32_t points = columnCount - 1;
  // Only 9 and 17 columns occur; the clamp keeps the table in bounds whatever comes.
  section.points = std::clamp(points, 0, static_cast<int32_t>(WireSection::kMaxPoints));
  const double tipCentre = OuterRadius - kHalfHeight;
  const double rootCentre = root - kHalfHeight;
  for (int32_t j = 0; j < section.points; ++j) {
    const SineCosine psi = WireSectionAngle(j, points);
    const double lift = kHalfHeight * psi.sine;
    const auto at = static_cast<std::size_t>(j);
    const double tipRadius = tipCentre + lift;
    const double rootRadius = rootCentre + lift;
    section.tipRadius[at] = PlanePair{tipRadius, tipRadius};
    section.rootRadius[at] = PlanePair{rootRadius, rootRadius};
    section.height[at] = kHalfHeight * (0.0 - psi.cosine);
  }
  return section;
}

}  // namespace

SineCosine WireSectionAngle(int32_t j, int32_t points) {
  if (points > 0 && kWireTablePoints % points == 0) {
    return kSectionAngles[static_cast<std::size_t>(j * (kWireTablePoints / points))];
  }
  return SinCos(static_cast<double>(j) * kFullTurn / static_cast<double>(points));
}

void BandRows(const ProfileCall& call, const AngleTable& angles) {
  const double root = call.rootRadius;
  const bool crystal = call.crystal;
  // The inner radius V := R - 20/127, the same double in every row of a phase.
  const double tipInner = OuterRadius - kBandWidth;
  const double rootInner = root - kBandWidth;

  StoreKeyRows(call, [&angles, root, crystal, tipInner, rootInner](int32_t i) {
    const SineCosine& angle = StepAngle(angles, i);
    const bool tip = IsTipRow(i);
    const double outer = tip ? OuterRadius : root;
    const double inner = tip ? tipInner : rootInner;
    const ProfilePoint lowerInner = PolarPoint(angle, inner, -kHalfHeight);
    const ProfilePoint lowerOuter = PolarPoint(angle, outer, -kHalfHeight);
    const ProfilePoint upperOuter = PolarPoint(angle, outer, kHalfHeight);
    const ProfilePoint upperInner = PolarPoint(angle, inner, kHalfHeight);
    // The corners at 0, 2k, 4k and 6k, back to the first at 8k, with the sides'
    // midpoints between them.
    return KeyPoints{
        lowerInner, Between(lowerInner, lowerOuter, crystal),
        lowerOuter, Between(lowerOuter, upperOuter, crystal),
        upperOuter, Between(upperOuter, upperInner, crystal),
        upperInner, Between(upperInner, lowerInner, crystal),
        lowerInner,
    };
  });
}

void WireRows(const ProfileCall& call, const AngleTable& angles) {
  std::byte* const buffer = call.buffer;
  const int32_t profileRows = call.profileRows;
  const int32_t rowStep = call.rowStep;
  const WireSection section = MakeWireSection(call.columnCount, call.rootRadius);
  const int32_t points = section.points;

  for (int32_t i = 0; i < profileRows; ++i) {
    const int32_t g = rowStep * i;
    // A copy: the angle table is memory the stores to the buffer might reach, so a
    // reference would be read again at every point.
    const SineCosine angle = StepAngle(angles, i);
    const std::array<PlanePair, WireSection::kMaxPoints>& radius =
        IsTipRow(i) ? section.tipRadius : section.rootRadius;
    const auto pointAt = [&](int32_t j) {
      const auto at = static_cast<std::size_t>(j);
      return PolarPoint(angle, radius[at], section.height[at]);
    };
    // The grids' 8 and 16 points go out in neighbouring pairs.
    int32_t j = 0;
    for (; j + 1 < points; j += 2) StoreProfilePointPair(buffer, g, j, pointAt(j), pointAt(j + 1));
    if (j < points) StoreProfilePoint(buffer, g, j, pointAt(j));
    // The closing column: column 0's expression again, so column 0's bits.
    StoreProfilePoint(buffer, g, points, pointAt(0));
  }
}

}  // namespace torvik
