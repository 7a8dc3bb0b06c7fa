// SPDX-License-Identifier: MIT
// The longest settings path, in UTF-16 code units, that a call handles on its own
// stack: the module's NUL-terminated copy of the host's path (plugin_exports.cpp) and,
// on POSIX, the file name the lookup makes of it (profile_lookup_posix.cpp). A longer
// path takes one block of the heap for each, so that a call of the usual kind takes
// nothing from the host's heap.
#pragma once

#include <cstddef>

namespace torvik {

inline constexpr std::size_t kShortPathUnits = 260;

}  // namespace torvik
