// SPDX-License-Identifier: MIT
// The thin shapes riding on the tooth outline: ToothedBand and ToothedWire.
#pragma once

#include <cstdint>

#include "generator/angle_table.h"
#include "generator/profile_row.h"
#include "generator/sine_cosine.h"

namespace torvik {

// Writes rows 0 to call.profileRows - 1 of the band, each into buffer row s x i: a
// square section of side 20/127, its outer side on the tooth outline, centred on height
// 0. Key columns 0, 2k, 4k, 6k are the corners and 8k repeats column 0; columns k, 3k,
// 5k, 7k are the sides' midpoints (copies of the corner before them with Crystal); in
// the grid with k = 2 the columns between them follow in the same way. A root radius
// below 20/127 puts the inner corners across the axis. Touches nothing else.
void BandRows(const ProfileCall& call, const AngleTable& angles);

// Writes rows 0 to call.profileRows - 1 of the wire, each into buffer row s x i: every
// column on a circle of radius 10/127 with its centre at radius R - 10/127 and height 0,
// column 0 its lowest point, then equal steps out, up and in; the last column repeats
// column 0. Neither Crystal nor the grid adds columns between. Touches nothing else.
void WireRows(const ProfileCall& call, const AngleTable& angles);

// The section points of the largest grid; a smaller grid's section is every second one.
inline constexpr int32_t kWireTablePoints = 16;

// SinCos((j x 2 pi) / points), for the section's point j of `points`: taken from a table
// for the grids' 8 and 16 points, 0 <= j < points.
SineCosine WireSectionAngle(int32_t j, int32_t points);

}  // namespace torvik
