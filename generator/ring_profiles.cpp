// SPDX-License-Identifier: MIT
#include "generator/ring_profiles.h"

#include "generator/polar.h"
#include "generator/profile_type.h"

namespace torvik {
namespace {

constexpr double kBigBore = 0.7;    // of RootRadius
constexpr double kSmallBore = 0.3;  // of RootRadius

// The angles of one row's key columns.
struct RingAngles {
  SineCosine bottomBore;  // column 0
  SineCosine row;         // columns k and 2k
  SineCosine rise;        // column 3k, where the tooth reaches the top (or the middle)
  SineCosine upper;       // columns 4k and 5k
  SineCosine topBore;     // columns 6k and 7k
};

// One row's key points for the bore radius `bore`, column 3k at height riseZ; r is the
// row's tooth radius. Column 8k closes the loop on column 0.
KeyPoints RingKeys(const RingAngles& at, double riseZ, double bore, double r, double root) {
  const ProfilePoint first = PolarPoint(at.bottomBore, bore, BottomZ);
  return KeyPoints{
      first,
      PolarPoint(at.row, root, BottomZ),
      PolarPoint(at.row, r, BottomZ),
      PolarPoint(at.rise, r, riseZ),
      PolarPoint(at.upper, r, TopZ),
      PolarPoint(at.upper, root, TopZ),
      PolarPoint(at.topBore, bore, TopZ),
      PolarPoint(at.topBore, bore, TopZ),
      first,
  };
}

}  // namespace

void RingRows(const ProfileCall& call, const AngleTable& angles) {
  const double root = call.rootRadius;
  const bool bigHole = call.bigHole;
  const bool helical = call.type == HelicalRing;
  const bool herringbone = call.type == HerringboneRing;

  // The row steps by which column 3k's angle and that of columns 4k and 5k lie ahead of
  // the row angle: the helical ring turns all three one tooth on; the herringbone ring
  // shifts column 3k alone, by half a tooth and down to height 0.
  const int32_t riseAhead = helical ? kTurnedSteps : herringbone ? kShiftedSteps : 0;
  const double riseZ = herringbone ? kMiddleZ : TopZ;
  const int32_t upperAhead = helical ? kTurnedSteps : 0;
  // Without BigHole the bore's top turns with the tooth to the polygon's next corner in
  // the helical ring; with BigHole it follows columns 4k and 5k.
  const int32_t topCornerAhead = helical ? 1 : 0;
  const double bore = root * (bigHole ? kBigBore : kSmallBore);

  StoreKeyRows(call, [&angles, root, bigHole, riseAhead, riseZ, upperAhead, topCornerAhead,
                      bore](int32_t i) {
    const SineCosine& row = StepAngle(angles, i);
    const SineCosine& upper = StepAngle(angles, i + upperAhead);
    const int32_t tooth = ToothOf(i);
    const RingAngles at{
        .bottomBore = bigHole ? row : CornerAngle(angles, tooth),
        .row = row,
        .rise = StepAngle(angles, i + riseAhead),
        .upper = upper,
        .topBore = bigHole ? upper : CornerAngle(angles, tooth + topCornerAhead),
    };
    return RingKeys(at, riseZ, bore, ToothRadiusOf(i, root), root);
  });
}

}  // namespace torvik
