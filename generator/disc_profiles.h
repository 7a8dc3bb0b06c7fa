// The solid wheels: SpurDisc, HelicalDisc, HerringboneDisc (and every negative Type).
#pragma once

#include "generator/profile_row.h"

namespace torvik {

// Writes the nine key columns 0, k, ..., 8k of row.bufferRow for a solid wheel: from
// the axis at BottomZ out to the root circle and the tooth, up the rim, and back in
// along the top face to the axis at TopZ. Type 1 turns the upper half (columns 4k to
// 8k) one tooth on; Type 2 puts column 4k at height 0 half a tooth on; Type 0 and any
// other Type it is handed give the straight tooth. Touches nothing else.
void DiscProfile(const ProfileRow& row);

}  // namespace torvik
