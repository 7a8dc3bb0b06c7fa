// SPDX-License-Identifier: MIT
// The sines and cosines that the rows of one call read, each angle evaluated once per
// call however many rows use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "generator/geometry.h"
#include "generator/sine_cosine.h"
#include "settings/shape_settings.h"
#include "torvik/mesh_buffer.h"

namespace torvik {

// Room for every angle a call evaluates: the row angles of at most kMaxRowCount rows
// and the steps the turned angle looks ahead, and the bore corners of their teeth and
// one more. Bounded by the grid, never by Count, which may be far larger.
inline constexpr std::size_t kMaxAngleSteps = kMaxRowCount + kTurnedSteps;
inline constexpr std::size_t kMaxBoreCorners = (kMaxRowCount - 1) / kRowsPerTooth + 2;

// The angles a Type's profile reads.
struct AngleUse {
  bool rowAngle;    // every known Type; above them no profile reads an angle
  bool turned;      // HelicalDisc, HelicalRing
  bool shifted;     // HerringboneDisc, HerringboneRing
  bool corner;      // the ring Types without BigHole: the polygonal bore
  bool nextCorner;  // HelicalRing without BigHole: its top bore is one corner on
};

// The turned and the shifted angle of row i are the row angles of rows i + 4 and
// i + 2, the same expression and so the same bits, even past a full turn (for a small
// T); the four rows of a tooth share one bore corner, and the helical ring's next
// corner, (t + 1.375) / Count, is the next tooth's, (t + 1) + 0.375 being the same
// double as t + 1.375 for these small t. Neither table is cleared: a row reads only
// entries that FillAngleTable wrote.
struct AngleTable {
  std::array<SineCosine, kMaxAngleSteps> steps;     // of the angle `step` row steps on
  std::array<SineCosine, kMaxBoreCorners> corners;  // of the bore corner of tooth `tooth`
};

// The angles that the profile of settings.Type reads; for the rings BigHole decides
// whether the bore has corners.
AngleUse AngleUseOf(const ShapeSettings& settings);

// Evaluates, for rows 0 to profileRows - 1 (at most kMaxRowCount) of a call with these
// settings, their angles' use and the tooth cycle T, every angle their profiles read,
// and nothing more.
void FillAngleTable(AngleTable& table, const ShapeSettings& settings, const AngleUse& use,
                    int32_t toothCycle, int32_t profileRows);

// The sine and cosine of the angle `step` row steps on, for step < profileRows + 4, where
// the Type's profile reads it.
inline const SineCosine& StepAngle(const AngleTable& table, int32_t step) {
  return table.steps[static_cast<std::size_t>(step)];
}

// The sine and cosine of tooth `tooth`'s bore corner, for the teeth of rows below
// profileRows and the one after them, where the Type's profile reads it.
inline const SineCosine& CornerAngle(const AngleTable& table, int32_t tooth) {
  return table.corners[static_cast<std::size_t>(tooth)];
}

}  // namespace torvik
