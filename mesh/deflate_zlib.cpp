// SPDX-License-Identifier: MIT
#include <zlib.h>

#include "mesh/deflate.h"

namespace torvik::mesh {

bool DeflateContent(std::string_view content, DeflatedContent& out) {
  z_stream stream{};
  // Negative window bits: raw deflate, as zip stores it.
  if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  out.packed.resize(deflateBound(&stream, static_cast<uLong>(content.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.packed.data());
  stream.avail_out = static_cast<uInt>(out.packed.size());
  const int result = deflate(&stream, Z_FINISH);
  out.packed.resize(stream.total_out);
  deflateEnd(&stream);
  out.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                        static_cast<uInt>(content.size())));
  return result == Z_STREAM_END;
}

}  // namespace torvik::mesh
