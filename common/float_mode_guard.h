// SPDX-License-Identifier: MIT
// Puts the calling thread's floating-point unit into the mode the module computes in
// (round to nearest, every exception masked, no flush-to-zero) for the guard's
// lifetime and hands the thread its own mode back on every exit path. One .cpp per
// kind of floating-point unit.
#pragma once

namespace torvik {

class FloatModeGuard {
 public:
  FloatModeGuard();
  ~FloatModeGuard();
  FloatModeGuard(const FloatModeGuard&) = delete;
  FloatModeGuard& operator=(const FloatModeGuard&) = delete;

 private:
  unsigned saved_;
};

}  // namespace torvik
