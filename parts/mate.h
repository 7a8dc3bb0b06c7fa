// SPDX-License-Identifier: MIT
// The mate of a wheel: a second wheel of the module's, with the tooth count a maker
// asks for, whose teeth are the same size as the first wheel's where they meet, so
// that the two can turn together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "facts/value_checks.h"
#include "sizes/wheel_sizes.h"

namespace torvik::parts {

// The module's six settings, as it holds them.
using WheelSettings = facts::ModuleSettings;

// How a Type's teeth run along the axis: straight, turned by one tooth from the
// bottom face to the top, or turned by half a tooth to the middle and back.
enum class Twist { kStraight, kHelical, kHerringbone };

Twist TwistOf(int32_t type);

// Why `first` gets no mate of `mateCount` teeth, in one line without a full stop,
// or nothing when it gets one. The reasons: a Type without a wheel (the band, the
// wire, no profile; a negative Type is the spur disc), a count below 1, a first wheel or a mate
// that does not close in its grid (naming the most teeth that close), a ring of 2 teeth with
// its faceted bore, whose surface folds open, teeth too shallow to mesh, and a mate so small
// that its roots would reach its axis (naming the fewest teeth that fit).
std::optional<std::string> MateRefusal(const WheelSettings& first, int64_t mateCount);

// The mate of a wheel that MateRefusal accepts.
struct MatePlan {
  WheelSettings settings;  // Type, AspectRate, Crystal and BigHole the first's; its Count and Depth
  WheelScale scale;        // radial: its pitch at mid-depth is the first's; axial: the first's
  bool mirrored = false;   // of the opposite hand (y -> -y): a helical or herringbone pair
  double ratio = 0;        // the mate's turns per turn of the first: first's teeth / mate's
  double depth = 0;        // the teeth's depth of both wheels, mm
  double firstTip = 0;     // tip radii, mm
  double mateTip = 0;
  double firstPitchRadius = 0;  // mid-depth radii, mm: the pitch circles
  double matePitchRadius = 0;
};

// The mate of `mateCount` teeth. Its Depth is rounded to 12 significant digits, which
// DepthText writes so that the module reads it as this very double in every locale;
// its radial scale comes from that Depth, so that its teeth are exactly as deep as
// the first's.
MatePlan PlanMate(const WheelSettings& first, const WheelScale& firstScale, int32_t mateCount);

// Why a plan of PlanMate cannot be used, in one line without a full stop, or nothing:
// a size that is not a positive finite double at the first's scale (a scale so large
// that the mate's overflows, or so small that its depth rounds to 0, so that its Depth
// text would not read back as a Depth above 0), or a tip radius, tooth depth or face
// width that a file's floats cannot hold as a normal number.
std::optional<std::string> PlanProblem(const MatePlan& plan);

// The mate's Depth text: `depth` rounded to 12 significant digits, as digits and a
// decimal exponent (facts::DepthText: "199285714286e-10"), which the module reads the
// same whatever the user's decimal separator.
std::string DepthText(double depth);

}  // namespace torvik::parts
