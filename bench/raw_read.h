// SPDX-License-Identifier: MIT
// The least a reader of a file must do: open it, read every byte, close it.
#pragma once

#include <cstddef>
#include <span>

namespace torvik::bench {

// Opens `file`, reads it to its end in pieces of `chunk.size()` bytes into `chunk`
// and closes it. Returns the number of bytes read, 0 when the file cannot be opened.
std::size_t ReadWholeFile(const char* file, std::span<unsigned char> chunk);

// The system calls the module's reader makes for a small settings file, made
// directly: look at what the name stands for (only a regular file is opened), open it
// (never waiting on a FIFO), look at the open file, read as many bytes as it says it
// holds, up to `chunk.size()`, in one read, and close it. Returns the number of bytes
// read.
std::size_t ReadAsTheModule(const char* file, std::span<unsigned char> chunk);

}  // namespace torvik::bench
