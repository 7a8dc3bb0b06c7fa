// SPDX-License-Identifier: MIT
// The words on a pair's fit (--clearance, --backlash) every host gives alike: what a
// value must be, why no centre distance gives a fit, and what --info adds when the
// fit found is not within reach of what was asked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "parts/meshing.h"

namespace torvik::parts {

// The same in words.
inline constexpr std::string_view kFitToleranceText = "max(0.01 mm, 5 %)";

// How near what was asked the tight one of the two comes: max(0.01 mm, 5 % of it).
double FitTolerance(double asked);

// Why the fit is no fit (a value not finite or below 0), or nothing:
// "clearance -1 mm: expected " and facts::kFitRule.
std::optional<std::string> FitValueProblem(const Fit& fit);

// Why no centre distance gives the fit of `meshing` before the teeth part, naming the
// largest that works, or nothing when one does.
std::optional<std::string> FitRefusal(const Fit& fit, const Meshing& meshing);

// Why neither the clearance nor the backlash found comes within FitTolerance of what
// was asked, in a few words, or nothing when one does: the pair with neither already
// gives more, or the lattice's cells cannot come nearer.
std::optional<std::string> FitLooseness(const Fit& fit, const Meshing& meshing);

}  // namespace torvik::parts
