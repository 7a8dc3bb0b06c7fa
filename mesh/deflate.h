// SPDX-License-Identifier: MIT
// What a zip entry needs of its content: the raw deflate stream (no zlib or gzip
// framing) and the CRC-32 of the uncompressed bytes. Natively zlib makes both; the
// page's WebAssembly build hands the work to a deflate library of its JavaScript
// side that gives zlib's bytes for the same settings, so that a 3MF from the page
// is the command line's, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvik::mesh {

// Level 5: on a model's text, the best level (9) takes about nine times as long for
// a file about 6 % smaller, and zlib's default (6) twice as long for 1 % smaller.
// The window (2^15) and the memory level (8) are zlib's defaults.
inline constexpr int kDeflateLevel = 5;

struct DeflatedContent {
  std::string packed;
  uint32_t crc = 0;
};

// False when the deflater fails: for lack of memory, or (in the page) when no
// deflater was handed to the module.
bool DeflateContent(std::string_view content, DeflatedContent& out);

}  // namespace torvik::mesh
