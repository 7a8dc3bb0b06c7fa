// SPDX-License-Identifier: MIT
// Toolchains whose C++ library converts floating-point text itself.
#include <charconv>

#include "settings/decimal_conversion.h"

namespace torvik {

std::from_chars_result ScientificToDouble(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

}  // namespace torvik
