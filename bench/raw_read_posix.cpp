// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "bench/raw_read.h"

namespace torvik::bench {

std::size_t ReadWholeFile(const char* file, std::span<unsigned char> chunk) {
  const int descriptor = open(file, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = read(descriptor, chunk.data(), chunk.size());
    if (got <= 0) break;  // a regular file's end is only known from a read of nothing
    total += static_cast<std::size_t>(got);
  }
  close(descriptor);
  return total;
}

std::size_t ReadAsTheModule(const char* file, std::span<unsigned char> chunk) {
  // Looked at before it is opened, as the module does, so that no device is opened.
  struct stat named {};
  if (stat(file, &named) != 0 || !S_ISREG(named.st_mode)) return 0;
  const int descriptor = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return 0;
  std::size_t total = 0;
  struct stat info {};
  if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const std::size_t want = std::min(static_cast<std::size_t>(info.st_size), chunk.size());
    const ssize_t got = read(descriptor, chunk.data(), want);
    if (got > 0) total = static_cast<std::size_t>(got);
  }
  close(descriptor);
  return total;
}

}  // namespace torvik::bench
