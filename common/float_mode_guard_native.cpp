// SPDX-License-Identifier: MIT
// x86-64: the SSE unit's MXCSR. The module does no x87 arithmetic, so the x87 control
// word is neither needed nor touched.
#include <xmmintrin.h>

#include "common/float_mode_guard.h"

namespace torvik {
namespace {
constexpr unsigned kModuleMode = 0x1F80u;  // all masked, round to nearest, no FTZ/DAZ
}  // namespace

FloatModeGuard::FloatModeGuard() : saved_(_mm_getcsr()) { _mm_setcsr(kModuleMode); }

FloatModeGuard::~FloatModeGuard() { _mm_setcsr(saved_); }

}  // namespace torvik
