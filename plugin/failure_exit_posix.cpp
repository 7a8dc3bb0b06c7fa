// SPDX-License-Identifier: MIT
#include <new>

#include "plugin/failure_exit.h"

namespace torvik {

void LeaveOnExhaustedMemory() { throw std::bad_alloc(); }

}  // namespace torvik
