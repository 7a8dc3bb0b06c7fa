// SPDX-License-Identifier: MIT
// The decimal separator of the user's default locale, taken once when the module is
// loaded and never again. "." when the locale has none that fits one UTF-16 unit.
#pragma once

namespace torvik {

char16_t DecimalSeparator();

}  // namespace torvik
