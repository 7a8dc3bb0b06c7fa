// Puts the calling thread's SSE unit into the mode the module computes in (round to
// nearest, every exception masked, no flush-to-zero) for the guard's lifetime and
// hands the thread its own MXCSR back on every exit path. The module does no x87
// arithmetic, so the x87 control word is neither needed nor touched.
#pragma once

#include <xmmintrin.h>

namespace torvik {

class FloatModeGuard {
 public:
  FloatModeGuard() : saved_(_mm_getcsr()) { _mm_setcsr(kModuleMode); }
  ~FloatModeGuard() { _mm_setcsr(saved_); }
  FloatModeGuard(const FloatModeGuard&) = delete;
  FloatModeGuard& operator=(const FloatModeGuard&) = delete;

 private:
  static constexpr unsigned kModuleMode = 0x1F80u;  // all masked, round to nearest, no FTZ/DAZ
  unsigned saved_;
};

}  // namespace torvik
