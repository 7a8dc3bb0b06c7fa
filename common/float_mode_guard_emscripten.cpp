// SPDX-License-Identifier: MIT
// WebAssembly has one floating-point mode, the module's: round to nearest, gradual
// underflow, no traps. There is nothing to set or to give back.
#include "common/float_mode_guard.h"

namespace torvik {

FloatModeGuard::FloatModeGuard() : saved_(0) {}

FloatModeGuard::~FloatModeGuard() { static_cast<void>(saved_); }

}  // namespace torvik
