// SPDX-License-Identifier: MIT
// The C interface's records of a wheel's settings and a mate's plan, and the C++
// parts library's: copied both ways, and compared, so that a plan handed back to the
// library can be held to the one it gave for the same wheel and count.
#pragma once

#include "parts/mate.h"
#include "torvik/torvik_parts.h"

namespace torvik::parts_library {

parts::WheelSettings SettingsOf(const TorvikWheelSettings& s);
TorvikWheelSettings CSettingsOf(const parts::WheelSettings& s);

TorvikMatePlan PlanRecordOf(const parts::MatePlan& plan);
parts::MatePlan PlanOf(const TorvikMatePlan& record);

// Whether the two records hold the same plan: every number to the bit, the same
// Depth text and both reserved fields 0.
bool SamePlan(const TorvikMatePlan& a, const TorvikMatePlan& b);

}  // namespace torvik::parts_library
