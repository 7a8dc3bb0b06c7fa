// SPDX-License-Identifier: MIT
// The page's WebAssembly build: one thread, the calling one.
#include <cstddef>

#include "parts/usable_cores.h"

namespace torvik::parts {

std::size_t UsableCores() { return 1; }

}  // namespace torvik::parts
