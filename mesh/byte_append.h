// SPDX-License-Identifier: MIT
// Little-endian fields appended to a byte string, for the binary file formats.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace torvik::mesh {

static_assert(std::endian::native == std::endian::little,
              "the binary writers copy values in the machine's byte order");

template <typename T>
void Append(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// Overwrites the field at `offset`, which `out` already holds.
template <typename T>
void Patch(std::string& out, std::size_t offset, T value) {
  std::memcpy(out.data() + offset, &value, sizeof(T));
}

}  // namespace torvik::mesh
