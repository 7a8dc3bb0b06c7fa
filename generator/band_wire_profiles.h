// The thin shapes riding on the tooth outline: ToothedBand and ToothedWire.
#pragma once

#include <array>
#include <cstdint>

#include "generator/profile_row.h"
#include "generator/sine_cosine.h"

namespace torvik {

// The wire's section: the sine and cosine of psi_j = (j x 2 pi) / (columns - 1) for
// j = 0 .. columns - 2. The same for every row, so computed once per call.
struct WireSection {
  std::array<SineCosine, 16> at;  // 16 = the largest ColumnCount less one
  int32_t points;                 // columns - 1, at most 16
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
