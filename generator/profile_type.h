// SPDX-License-Identifier: MIT
// The cross-section profiles that the Type setting selects.
#pragma once

#include <cstdint>

namespace torvik {

enum ProfileType : int32_t {
  SpurDisc = 0,         // solid wheel, straight teeth (also every negative Type)
  HelicalDisc = 1,      // solid wheel, top face turned by one tooth
  HerringboneDisc = 2,  // solid wheel, middle of the rim shifted by half a tooth
  SpurRing = 3,         // wheel with a bore, straight teeth
  HelicalRing = 4,      // wheel with a bore, top face turned by one tooth
  HerringboneRing = 5,  // wheel with a bore, middle of the rim shifted by half a tooth
  ToothedBand = 6,      // band of square section on the tooth outline
  ToothedWire = 7,      // round wire on the tooth outline
};                      // above 7: no profile, the key columns keep the host's contents

// The profiles that share one row loop. Every negative Type is a disc; above the known
// Types there is no profile.
enum class ProfileFamily { Disc, Ring, Band, Wire, None };

inline ProfileFamily FamilyOf(int32_t type) {
  if (type <= HerringboneDisc) return ProfileFamily::Disc;
  if (type <= HerringboneRing) return ProfileFamily::Ring;
  if (type == ToothedBand) return ProfileFamily::Band;
  if (type == ToothedWire) return ProfileFamily::Wire;
  return ProfileFamily::None;
}

// Every cross-section but the discs' is a closed loop; the comparison is signed, so a
// negative Type (a SpurDisc) is open and every Type above 7 closed.
inline bool IsClosedProfile(int32_t type) { return type > HerringboneDisc; }

}  // namespace torvik
