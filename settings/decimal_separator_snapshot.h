// SPDX-License-Identifier: MIT
// The one moment the Windows module fixes its decimal separator: its entry point calls
// this at process attach, after setting the loading thread's locale to the user's
// default. DecimalSeparator() answers from this snapshot for as long as the module
// stays loaded.
#pragma once

namespace torvik {

void TakeDecimalSeparatorSnapshot();

}  // namespace torvik
