// The thin shapes riding on the tooth outline: ToothedBand and ToothedWire.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/grid_shape.h"
#include "generator/profile_row.h"
#include "generator/sine_cosine.h"

namespace torvik {

// The wire's section, the same for every row and so worked out once per call: for
// psi_j = (j x 2 pi) / (columns - 1), j = 0 .. columns - 2, the radial lift
// 10/127 x sin psi_j over the centre and the height 10/127 x (0 - cos psi_j).
struct WireSection {
  static constexpr std::size_t kMaxPoints = kWideGrid.columnCount - 1;  // the largest grid's
  std::array<double, kMaxPoints> lift;
  std::array<double, kMaxPoints> height;
  int32_t points;  // columns - 1, at most kMaxPoints
};

// The section for a grid of `columnCount` columns (9 or 17).
WireSection MakeWireSection(int32_t columnCount);

// Writes the band's square section of side 20/127 into row.bufferRow: its outer side
// on the tooth outline, centred on height 0. Key columns 0, 2k, 4k, 6k are the
// corners and 8k repeats column 0; columns k, 3k, 5k, 7k are the sides' midpoints
// (copies of the corner before them with Crystal). A root radius below 20/127 puts
// the inner corners across the axis. Touches nothing else.
void BandProfile(const ProfileRow& row);

// Writes the wire's circle of radius 10/127 into every column of row.bufferRow: centre
// at radius R - 10/127 and height 0, column 0 its lowest point, then equal steps out,
// up and in; the last column repeats column 0. Touches nothing else.
void WireProfile(const ProfileRow& row, const WireSection& section);

}  // namespace torvik
