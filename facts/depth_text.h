// SPDX-License-Identifier: MIT
// The Depth as a settings file holds it: digits and a decimal exponent, with no
// decimal separator, so that the module reads the same double whatever the user's
// locale makes its separator.
#pragma once

#include <string>

namespace torvik::facts {

// `depth` (finite) as the shortest "[-]digits e [-]digits" text that reads back as
// this very double: 20.5 is "205e-1", 20 "2e1", 1e-5 "1e-5", -0.0 "-0e0". The digits
// have no trailing zero (but for "0e0") and the exponent no "+" or leading zero.
std::string DepthText(double depth);

// The same form, of `depth` rounded to `significantDigits` (1 to 17) significant
// digits rather than of its shortest digits.
std::string DepthText(double depth, int significantDigits);

}  // namespace torvik::facts
