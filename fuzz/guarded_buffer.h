// SPDX-License-Identifier: MIT
// A host buffer of the largest grid (796104 bytes) mapped between two no-access
// pages, so that any read or write of the module outside it faults at once. A page
// holds 4096 bytes and the buffer is no whole number of pages, so only one end can
// touch its guard: the other end leaves a slack of under a page, which is filled with
// the marker pattern and checked afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/support/buffer_layout.h"

namespace torvik::fuzz {

inline constexpr std::size_t kGuardedBufferBytes = layout::kBufferBytes;

enum class GuardPlacement : uint8_t {
  kHeadAtGuard,  // byte 0 starts a page right after a no-access page
  kTailAtGuard,  // byte 796104 is the first byte of a no-access page
};

struct GuardedBuffer {
  std::byte* mapping = nullptr;  // the whole mapping, guards included
  std::size_t mappingBytes = 0;
  std::byte* bytes = nullptr;   // byte 0 of the host buffer
  std::size_t slackBefore = 0;  // accessible bytes between the front guard and byte 0
  std::size_t slackAfter = 0;   // accessible bytes between byte 796104 and the back guard
};

// Maps a guarded buffer filled with the marker pattern; aborts when the system
// refuses the mapping.
GuardedBuffer MapGuardedBuffer(GuardPlacement placement);
void UnmapGuardedBuffer(GuardedBuffer& buffer);

// The marker byte at `offset` from byte 0 (negative in the front slack). Every
// 8-byte word at an offset that is a multiple of 8 reads as a finite double between
// 2 and 2^513, so a marker point is never NaN, and a copy from elsewhere shows.
unsigned char MarkerByteAt(std::ptrdiff_t offset);

// The marker pattern as one block: MarkerPattern()[offset] == MarkerByteAt(offset)
// for every offset a guarded buffer's slack or bytes can have.
const std::byte* MarkerPattern();

// Refills the slack and all 796104 bytes with the marker pattern.
void FillMarker(GuardedBuffer& buffer);

// True when both slacks still hold the marker pattern.
bool SlackIntact(const GuardedBuffer& buffer);

}  // namespace torvik::fuzz
