// SPDX-License-Identifier: MIT
// The wheels with a bore: SpurRing, HelicalRing, HerringboneRing.
#pragma once

#include "generator/angle_table.h"
#include "generator/profile_row.h"

namespace torvik {

// Writes rows 0 to call.profileRows - 1 of a wheel with a bore, each into buffer row
// s x i: its nine key columns 0, k, ..., 8k, a closed loop from the bore on the bottom
// face out to the tooth, up the rim, and back in along the top face to the bore, the
// last key column a copy of the first; and in the grid with k = 2 the columns between
// them. With BigHole the bore is round, at 0.7 x RootRadius and the row's angle;
// without, it is a polygon at 0.3 x RootRadius with one corner in the middle of each
// tooth. Type 4 turns columns 3k to 5k one tooth on (and the top bore one corner on),
// Type 5 puts column 3k at height 0 half a tooth on, Type 3 gives the straight tooth.
// Reads its angles from `angles`; touches nothing else of the buffer.
void RingRows(const ProfileCall& call, const AngleTable& angles);

}  // namespace torvik
