// SPDX-License-Identifier: MIT
// Linux: the calling thread's affinity mask, which a process inherits from what
// started it (taskset, a container's cpuset).
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <thread>

#include "parts/usable_cores.h"

namespace torvik::parts {
namespace {

// A mask for more processors than any machine has is a mistake of the call, not a
// reason to keep growing it.
constexpr std::size_t kMostProcessors = std::size_t{1} << 16;

std::size_t MachineCores() { return std::max<std::size_t>(std::thread::hardware_concurrency(), 1); }

}  // namespace

std::size_t UsableCores() {
  // The kernel refuses a mask smaller than its own, so start at the C library's size
  // and double until it fits.
  for (std::size_t processors = CPU_SETSIZE; processors <= kMostProcessors; processors *= 2) {
    cpu_set_t* mask = CPU_ALLOC(processors);
    if (mask == nullptr) return MachineCores();
    const std::size_t size = CPU_ALLOC_SIZE(processors);
    CPU_ZERO_S(size, mask);
    const bool read = sched_getaffinity(0, size, mask) == 0;
    const int error = errno;
    const int usable = read ? CPU_COUNT_S(size, mask) : 0;
    CPU_FREE(mask);
    if (read) return std::max<std::size_t>(static_cast<std::size_t>(usable), 1);
    if (error != EINVAL) break;
  }
  return MachineCores();
}

}  // namespace torvik::parts
