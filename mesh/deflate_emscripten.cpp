// SPDX-License-Identifier: MIT
// The page hands the module a gzip function (pako's, which ports zlib's deflate and
// gives its bytes for the same level, window and memory level) when it creates it.
// A gzip member (RFC 1952) is exactly what a zip entry needs: a raw deflate stream
// between a 10-byte header and a trailer of the CRC-32 and the size, both
// little-endian. The member is kept on the JavaScript side until the module has
// room for it.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstring>

#include "mesh/deflate.h"

namespace {

// The member's length, or -1 when the page gave no gzip function.
EM_JS(int, TorvikGzipHold, (const unsigned char* data, size_t size, int level), {
  if (typeof Module['gzip'] !== 'function') return -1;
  Module['torvikGzipped'] = Module['gzip'](HEAPU8.subarray(data, data + size), level);
  return Module['torvikGzipped'].length;
});

EM_JS(void, TorvikGzipTake, (unsigned char* out), {
  HEAPU8.set(Module['torvikGzipped'], out);
  Module['torvikGzipped'] = null;
});

constexpr std::size_t kHeaderBytes = 10;
constexpr std::size_t kTrailerBytes = 8;

uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

namespace torvik::mesh {

bool DeflateContent(std::string_view content, DeflatedContent& out) {
  const int length = TorvikGzipHold(reinterpret_cast<const unsigned char*>(content.data()),
                                    content.size(), kDeflateLevel);
  if (length < 0) return false;
  std::string member(static_cast<std::size_t>(length), '\0');
  TorvikGzipTake(reinterpret_cast<unsigned char*>(member.data()));
  // Magic, method 8, no optional fields; the trailer's size is the content's.
  if (member.size() < kHeaderBytes + kTrailerBytes || member.compare(0, 3, "\x1f\x8b\x08") != 0 ||
      member[3] != 0 ||
      LittleEndian32(member, member.size() - 4) != static_cast<uint32_t>(content.size())) {
    return false;
  }
  out.crc = LittleEndian32(member, member.size() - kTrailerBytes);
  out.packed.assign(member, kHeaderBytes, member.size() - kHeaderBytes - kTrailerBytes);
  return true;
}

}  // namespace torvik::mesh
