#include <fcntl.h>
#include <unistd.h>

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

}  // namespace torvik::bench
