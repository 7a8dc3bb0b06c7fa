// SPDX-License-Identifier: MIT
#include <windows.h>

#include "plugin/failure_exit.h"

namespace torvik {

// STATUS_NO_MEMORY, marked non-continuable: a host handler may unwind past the call
// but cannot resume inside it.
void LeaveOnExhaustedMemory() {
  RaiseException(STATUS_NO_MEMORY, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  __builtin_unreachable();  // a non-continuable exception never returns here
}

}  // namespace torvik
