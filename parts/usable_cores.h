// SPDX-License-Identifier: MIT
// How many cores this process may run on: the one platform question the search's
// threads ask.
#pragma once

#include <cstddef>

namespace torvik::parts {

// The cores the calling thread may be scheduled on (a process started under taskset
// or a job object's affinity gets fewer than the machine has), at least 1. Where the
// platform cannot say, the machine's own count.
std::size_t UsableCores();

}  // namespace torvik::parts
