// SPDX-License-Identifier: MIT
// Windows: the process's affinity mask (the processors of its group that it may run
// on, as `start /affinity` or a job object leaves them).
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <thread>

#include "parts/usable_cores.h"

namespace torvik::parts {

std::size_t UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0)
    return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
  return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

}  // namespace torvik::parts
