// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/guarded_buffer.h"

namespace torvik::fuzz {
namespace {

std::size_t PageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t RoundUp(std::size_t bytes, std::size_t page) {
  return (bytes + page - 1) / page * page;
}

}  // namespace

unsigned char MarkerByteAt(std::ptrdiff_t offset) {
  const auto o = static_cast<uint64_t>(offset + (std::ptrdiff_t{1} << 20));  // keeps o % 8
  auto byte = static_cast<unsigned char>((o * 131u + 0x5Bu) ^ (o >> 8));
  // The top byte of a little-endian double: sign 0, exponent 0x400 to 0x5FF.
  if (o % 8 == 7) byte = static_cast<unsigned char>((byte & 0x1Fu) | 0x40u);
  return byte;
}

GuardedBuffer MapGuardedBuffer(GuardPlacement placement) {
  const std::size_t page = PageBytes();
  const std::size_t inner = RoundUp(kGuardedBufferBytes, page);
  GuardedBuffer buffer;
  buffer.mappingBytes = inner + 2 * page;
  void* mapping = mmap(nullptr, buffer.mappingBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    std::perror("mmap");
    std::abort();
  }
  buffer.mapping = static_cast<std::byte*>(mapping);
  if (mprotect(buffer.mapping + page, inner, PROT_READ | PROT_WRITE) != 0) {
    std::perror("mprotect");
    std::abort();
  }
  const std::size_t slack = inner - kGuardedBufferBytes;
  buffer.slackBefore = placement == GuardPlacement::kHeadAtGuard ? 0 : slack;
  buffer.slackAfter = slack - buffer.slackBefore;
  buffer.bytes = buffer.mapping + page + buffer.slackBefore;
  FillMarker(buffer);
  return buffer;
}

void UnmapGuardedBuffer(GuardedBuffer& buffer) {
  if (buffer.mapping != nullptr) munmap(buffer.mapping, buffer.mappingBytes);
  buffer = {};
}

const std::byte* MarkerPattern() {
  // A slack is under one page on either side.
  static const std::vector<std::byte> pattern = [] {
    const std::size_t page = PageBytes();
    std::vector<std::byte> bytes(kGuardedBufferBytes + 2 * page);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = std::byte{
          MarkerByteAt(static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(page))};
    }
    return bytes;
  }();
  return pattern.data() + PageBytes();
}

void FillMarker(GuardedBuffer& buffer) {
  std::memcpy(buffer.bytes - buffer.slackBefore, MarkerPattern() - buffer.slackBefore,
              buffer.slackBefore + kGuardedBufferBytes + buffer.slackAfter);
}

bool SlackIntact(const GuardedBuffer& buffer) {
  const std::byte* marker = MarkerPattern();
  return std::memcmp(buffer.bytes - buffer.slackBefore, marker - buffer.slackBefore,
                     buffer.slackBefore) == 0 &&
         std::memcmp(buffer.bytes + kGuardedBufferBytes, marker + kGuardedBufferBytes,
                     buffer.slackAfter) == 0;
}

}  // namespace torvik::fuzz
