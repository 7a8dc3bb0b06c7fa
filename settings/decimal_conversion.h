// SPDX-License-Identifier: MIT
// The one step of the decimal rule that needs a correctly rounded binary conversion,
// behind a seam because not every toolchain's library has one under the same name.
#pragma once

#include <charconv>

namespace torvik {

// Reads [first, last), a plain ASCII text "digits e [-]digits" that the decimal rule
// built (no sign, no separator, no blanks; *last is a NUL), into `value`: the double
// nearest to its value, ties to even, computed in the caller's floating-point mode
// (the rule's guard has set round-to-nearest). Answers as std::from_chars does for
// such a text: errc{} with `ptr` at the end of what was read, or
// errc::result_out_of_range when the value is beyond the largest double or rounds to
// zero; a subnormal result is a value, not out of range.
std::from_chars_result ScientificToDouble(const char* first, const char* last, double& value);

}  // namespace torvik
