// The least a reader of a file must do: open it, read every byte, close it.
#pragma once

#include <cstddef>
#include <span>

namespace torvik::bench {

// Opens `file`, reads it to its end in pieces of `chunk.size()` bytes into `chunk`
// and closes it. Returns the number of bytes read, 0 when the file cannot be opened.
std::size_t ReadWholeFile(const char* file, std::span<unsigned char> chunk);

}  // namespace torvik::bench
