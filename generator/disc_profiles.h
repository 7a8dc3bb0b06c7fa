// SPDX-License-Identifier: MIT
// The solid wheels: SpurDisc, HelicalDisc, HerringboneDisc (and every negative Type).
#pragma once

#include "generator/angle_table.h"
#include "generator/profile_row.h"

namespace torvik {

// Writes rows 0 to call.profileRows - 1 of a solid wheel, each into buffer row s x i:
// its nine key columns 0, k, ..., 8k from the axis at BottomZ out to the root circle
// and the tooth, up the rim, and back in along the top face to the axis at TopZ, and in
// the grid with k = 2 the columns between them. Type 1 turns the upper half (columns
// 4k to 8k) one tooth on; Type 2 puts column 4k at height 0 half a tooth on; Type 0
// and any other Type it is handed give the straight tooth. Reads its angles from
// `angles`; touches nothing else of the buffer.
void DiscRows(const ProfileCall& call, const AngleTable& angles);

}  // namespace torvik
