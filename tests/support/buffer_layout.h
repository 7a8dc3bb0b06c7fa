// SPDX-License-Identifier: MIT
// The host buffer's layout as the tests know it: written out here from the byte
// table, never taken from the module's headers, so that a layout fault in those
// headers shows as a failing test instead of being shared by test and module.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvik::layout {

inline constexpr std::size_t kHeaderBytes = 432;
inline constexpr std::size_t kPointBytes = 24;
inline constexpr std::size_t kRowSlots = 257;
inline constexpr std::size_t kRowBytes = 6168;       // 257 slots of 24 bytes
inline constexpr std::size_t kBufferBytes = 796104;  // the header and 129 rows

constexpr std::size_t PointAt(int32_t row, int32_t column) {
  return kHeaderBytes + static_cast<std::size_t>(row) * kRowBytes +
         static_cast<std::size_t>(column) * kPointBytes;
}

}  // namespace torvik::layout
