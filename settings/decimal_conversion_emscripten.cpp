// SPDX-License-Identifier: MIT
// Emscripten's C++ library has no floating-point std::from_chars; its C library's
// strtod is correctly rounded (exact big-number arithmetic for the hard cases). The
// locale cannot enter: the text has no radix character, blank or sign, and
// WebAssembly computes in round-to-nearest only.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "settings/decimal_conversion.h"

namespace torvik {

std::from_chars_result ScientificToDouble(const char* first, const char* /*last*/, double& value) {
  char* end = nullptr;
  const int savedErrno = errno;
  const double result = std::strtod(first, &end);  // stops at the NUL at last, if not before
  errno = savedErrno;
  if (end == first) return {first, std::errc::invalid_argument};
  // strtod also flags subnormal results; from_chars keeps them, and only an infinite
  // or zero result of a text with a non-zero digit is out of range.
  if (std::isinf(result) || result == 0.0) return {end, std::errc::result_out_of_range};
  value = result;
  return {end, std::errc{}};
}

}  // namespace torvik
