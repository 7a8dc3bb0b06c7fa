// SPDX-License-Identifier: MIT
#include "generator/disc_profiles.h"

#include "generator/polar.h"
#include "generator/profile_type.h"

namespace torvik {
namespace {

// One row's key points: the bottom half at the row angle, column 4k at the middle
// angle and height, columns 5k to 8k at the top angle; r is the row's tooth radius.
KeyPoints DiscKeys(const SineCosine& bottom, const SineCosine& middle, double middleZ,
                   const SineCosine& top, double r, double root) {
  return KeyPoints{
      PolarPoint(bottom, 0.0, BottomZ), PolarPoint(bottom, root, BottomZ),
      PolarPoint(bottom, r, BottomZ),   PolarPoint(bottom, r, BottomZ),
      PolarPoint(middle, r, middleZ),   PolarPoint(top, r, TopZ),
      PolarPoint(top, r, TopZ),         PolarPoint(top, root, TopZ),
      PolarPoint(top, 0.0, TopZ),
  };
}

}  // namespace

void DiscRows(const ProfileCall& call, const AngleTable& angles) {
  const double root = call.rootRadius;
  // The row steps by which the angles of column 4k and of columns 5k to 8k lie ahead of
  // the row angle: the helical wheel turns its whole upper half one tooth on, the
  // herringbone wheel only its middle point, by half a tooth and down to height 0.
  int32_t middleAhead = 0;
  int32_t topAhead = 0;
  double middleZ = TopZ;
  if (call.type == HelicalDisc) {
    middleAhead = kTurnedSteps;
    topAhead = kTurnedSteps;
  } else if (call.type == HerringboneDisc) {
    middleAhead = kShiftedSteps;
    middleZ = kMiddleZ;
  }
  StoreKeyRows(call, [&angles, root, middleAhead, topAhead, middleZ](int32_t i) {
    return DiscKeys(StepAngle(angles, i), StepAngle(angles, i + middleAhead), middleZ,
                    StepAngle(angles, i + topAhead), ToothRadiusOf(i, root), root);
  });
}

}  // namespace torvik
