// SPDX-License-Identifier: MIT
#include "generator/angle_table.h"

#include "generator/profile_type.h"

namespace torvik {

AngleUse AngleUseOf(const ShapeSettings& settings) {
  const int32_t type = settings.Type;
  const bool ring = type >= SpurRing && type <= HerringboneRing;
  return AngleUse{
      .rowAngle = type <= ToothedWire,
      .turned = type == HelicalDisc || type == HelicalRing,
      .shifted = type == HerringboneDisc || type == HerringboneRing,
      .corner = ring && !settings.BigHole,
      .nextCorner = type == HelicalRing && !settings.BigHole,
  };
}

namespace {

// The angle `step` row steps on from angle 0: (step / T) x 2 pi, the division first.
double TurnAngle(int32_t step, int32_t toothCycle) {
  return static_cast<double>(step) / static_cast<double>(toothCycle) * kFullTurn;
}

// The angle of the bore corner of tooth `tooth` (rows 4 x tooth to 4 x tooth + 3):
// (tooth + 0.375) / Count x 2 pi, in that order: the middle of its four rows. Count
// is not 0 wherever a row reaches its profile (4 x Count is positive).
double BoreCornerAngle(int32_t tooth, int32_t count) {
  constexpr double kCornerInTooth = 0.375;
  return (static_cast<double>(tooth) + kCornerInTooth) / static_cast<double>(count) * kFullTurn;
}

}  // namespace

void FillAngleTable(AngleTable& table, const ShapeSettings& settings, const AngleUse& use,
                    int32_t toothCycle, int32_t profileRows) {
  int32_t stepCount = 0;
  if (use.rowAngle && profileRows > 0) {
    stepCount = profileRows + (use.turned ? kTurnedSteps : use.shifted ? kShiftedSteps : 0);
  }
  for (int32_t step = 0; step < stepCount; ++step) {
    table.steps[static_cast<std::size_t>(step)] = SinCos(TurnAngle(step, toothCycle));
  }
  int32_t cornerCount = 0;
  if (use.corner && profileRows > 0) {
    cornerCount = (profileRows - 1) / kRowsPerTooth + 1 + (use.nextCorner ? 1 : 0);
  }
  for (int32_t tooth = 0; tooth < cornerCount; ++tooth) {
    table.corners[static_cast<std::size_t>(tooth)] = SinCos(BoreCornerAngle(tooth, settings.Count));
  }
}

}  // namespace torvik
