// SPDX-License-Identifier: MIT
#include "parts/fit.h"

#include <algorithm>
#include <cmath>

#include "facts/part_values.h"
#include "facts/value_checks.h"

namespace torvik::parts {
namespace {

// Checks a clearance and backlash as they were asked for, and words what the search for a meshing
// made of them. FitValueProblem looks at the numbers alone, while FitRefusal and FitLooseness read
// the finished Meshing: the first says why the fit was not reached, the second why it was reached
// but not tightly.
constexpr double kLeastTolerance = 0.01;  // mm
constexpr double kToleranceShare = 0.05;
// The largest that works is named in micrometres, rounded down, so that asking for
// it is asking for no more than was found.
constexpr double kNamedPerMillimetre = 1000;

// The lattice's missed motion in tenths of micrometres, as --info prints it.
constexpr double kMissedPerMillimetre = 1e4;

std::string Millimetres(double value) { return facts::NumberText(value) + " mm"; }

std::string Largest(double value) {
  // 0.12345 mm is named as 0.123 mm. Anything under a micrometre rounds down to 0 and is reported
  // as none.
  const double named = std::floor(value * kNamedPerMillimetre) / kNamedPerMillimetre;
  return named > 0 ? "at most " + Millimetres(named) + " works" : "none works";
}

}  // namespace

// The share takes over above 0.2 mm: 0.1 mm asked allows 0.01 mm, and 1 mm allows 0.05 mm.
double FitTolerance(double asked) { return std::max(kLeastTolerance, kToleranceShare * asked); }

std::optional<std::string> FitValueProblem(const Fit& fit) {
  const auto problem = [](const char* name, double value) -> std::optional<std::string> {
    // Zero passes and means not asked; negative values, infinities and NaN are refused.
    if (std::isfinite(value) && value >= 0) return std::nullopt;
    return std::string(name) + " " + Millimetres(value) + ": expected " +
           std::string(facts::kFitRule);
  };
  if (auto p = problem("clearance", fit.clearance)) return p;
  return problem("backlash", fit.backlash);
}

std::optional<std::string> FitRefusal(const Fit& fit, const Meshing& meshing) {
  if (meshing.fitReached) return std::nullopt;
  const std::string part = " is reached at no centre distance before the teeth part: ";
  // The clearance is blamed first, and the backlash only when the clearance alone can be had. The
  // negated comparison also counts a NaN as not reached.
  if (fit.clearance > 0 && !(meshing.largestClearance >= fit.clearance)) {
    return "a clearance of " + Millimetres(fit.clearance) + part +
           Largest(meshing.largestClearance);
  }
  const std::string with =
      fit.clearance > 0 ? " with a clearance of " + Millimetres(fit.clearance) : "";
  return "a backlash of " + Millimetres(fit.backlash) + with + part +
         Largest(meshing.largestBacklash) + (with.empty() ? "" : " with that clearance");
}

std::optional<std::string> FitLooseness(const Fit& fit, const Meshing& meshing) {
  if (!Asked(fit) || meshing.fitTight) return std::nullopt;
  // No growth means that the fit did not move the mate outwards, so the slack was there without
  // it.
  if (meshing.growth == 0) return "the pair with neither already gives more than was asked";
  // Rounded to four decimals to match the --info line: 0.00234 becomes 0.0023.
  const double missed =
      std::round(meshing.missedMotion * kMissedPerMillimetre) / kMissedPerMillimetre;
  return "both more than " + std::string(kFitToleranceText) +
         " above what was asked: the proof asks each gap to exceed what the lattice's cells can "
         "miss (" +
         Millimetres(missed) + ") and half the backlash each way at every pose";
}

}  // namespace torvik::parts
