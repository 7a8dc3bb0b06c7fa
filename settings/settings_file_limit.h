// SPDX-License-Identifier: MIT
// The largest settings file the module reads, the same on every platform. A settings
// file holds a few hundred bytes; anything larger than this is treated as no file at
// all, decided from the file's size before any byte of it is read, so that a huge or
// endless file costs the host neither time nor memory.
#pragma once

#include <cstdint>

namespace torvik {

inline constexpr uint64_t kMaxSettingsFileBytes = uint64_t{16} << 20;  // 16 MiB

// Whether a regular file of `size` bytes is one the module reads: an empty file holds
// no setting, a larger one is no file at all. Hosts that tell their user why a file
// was not read ask this same rule.
inline constexpr bool IsSettingsFileSize(uint64_t size) {
  return size > 0 && size <= kMaxSettingsFileBytes;
}

}  // namespace torvik
