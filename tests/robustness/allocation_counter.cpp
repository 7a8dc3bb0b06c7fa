// SPDX-License-Identifier: MIT
// The counts the allocator hooks keep, by the blocks' usable sizes.
#include "tests/robustness/allocation_counter.h"

#include <malloc.h>

#include <atomic>

namespace torvik::robust {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gBlocks{0};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

}  // namespace

void NoteTaken(void* block) {
  if (block == nullptr || !gCounting.load(std::memory_order_relaxed)) return;
  ++gBlocks;
  const long long live = gLive += static_cast<long long>(malloc_usable_size(block));
  long long peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
}

void NoteGiven(void* block) {
  if (block == nullptr || !gCounting.load(std::memory_order_relaxed)) return;
  gLive -= static_cast<long long>(malloc_usable_size(block));
}

void StartCounting() {
  gBlocks = 0;
  gLive = 0;
  gPeak = 0;
  gCounting = true;
}

AllocationCount StopCounting() {
  gCounting = false;
  return {gBlocks.load(), gLive.load(), gPeak.load()};
}

}  // namespace torvik::robust
