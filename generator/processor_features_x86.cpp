// SPDX-License-Identifier: MIT
#include "generator/processor_features.h"

namespace torvik {

bool ProcessorHasFusedMultiplyAdd() {
  __builtin_cpu_init();  // sets libgcc's processor model once; later calls return at once
  return __builtin_cpu_supports("fma") != 0;
}

}  // namespace torvik
