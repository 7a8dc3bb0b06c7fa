#include "generator/band_wire_profiles.h"

#include <algorithm>

#include "generator/midpoint_pass.h"
#include "generator/polar.h"
#include "torvik/mesh_buffer.h"

namespace torvik {
namespace {

constexpr double kBandWidth = 0.15748031496062992;   // 20/127, the band's radial width
constexpr double kHalfHeight = 0.07874015748031496;  // 10/127, half the band; the wire's radius
constexpr int32_t kSquareSides = 4;

}  // namespace

WireSection MakeWireSection(int32_t columnCount) {
  WireSection section{};
  const int32_t points = columnCount - 1;
  // Only 9 and 17 columns occur; the clamp keeps the table in bounds whatever comes.
  section.points = std::clamp(points, 0, static_cast<int32_t>(section.lift.size()));
  for (int32_t j = 0; j < section.points; ++j) {
    const SineCosine psi = SinCos(static_cast<double>(j) * kFullTurn / static_cast<double>(points));
    section.lift[static_cast<std::size_t>(j)] = kHalfHeight * psi.sine;
    section.height[static_cast<std::size_t>(j)] = kHalfHeight * (0.0 - psi.cosine);
  }
  return section;
}

void BandProfile(const ProfileRow& row) {
  std::byte* const buffer = row.buffer;
  const int32_t g = row.bufferRow;
  const int32_t k = row.columnStep;
  const double c = row.angle.cosine;
  const double s = row.angle.sine;
  const double outer = row.toothRadius;
  const double inner = outer - kBandWidth;
  const bool crystal = row.settings.Crystal;  // read before the stores, which may alias it

  PutPolarPoint(buffer, g, 0, c, s, inner, -kHalfHeight);
  PutPolarPoint(buffer, g, 2 * k, c, s, outer, -kHalfHeight);
  PutPolarPoint(buffer, g, 4 * k, c, s, outer, kHalfHeight);
  PutPolarPoint(buffer, g, 6 * k, c, s, inner, kHalfHeight);
  CopyPoint(buffer, g, 0, g, 8 * k);

  // The sides' midpoints, between the corners 0, 2k, 4k, 6k and 8k. Point by point:
  // each midpoint reads two corners whole, just as they were stored.
  for (int32_t j = 0; j < kSquareSides; ++j) {
    const int32_t side = (2 * j + 1) * k;
    if (crystal) {
      CopyPoint(buffer, g, 2 * j * k, g, side);
    } else {
      StorePoint(buffer, g, side,
                 Midpoint(LoadPoint(buffer, g, 2 * j * k), LoadPoint(buffer, g, (2 * j + 2) * k)));
    }
  }
}

void WireProfile(const ProfileRow& row, const WireSection& section) {
  // Locals, so that the loop keeps them in registers across its stores to the buffer.
  std::byte* const buffer = row.buffer;
  const int32_t g = row.bufferRow;
  const double c = row.angle.cosine;
  const double s = row.angle.sine;
  const int32_t points = section.points;
  const double centre = row.toothRadius - kHalfHeight;
  for (int32_t j = 0; j < points; ++j) {
    const auto at = static_cast<std::size_t>(j);
    PutPolarPoint(buffer, g, j, c, s, centre + section.lift[at], section.height[at]);
  }
  CopyPoint(buffer, g, 0, g, points);
}

}  // namespace torvik
