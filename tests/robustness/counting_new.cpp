// The counting allocator under AddressSanitizer: the global operator new and
// delete, forwarded to malloc and free (which the sanitizer checks).
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/robustness/allocation_counter.h"

namespace torvik::robust {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gBlocks{0};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

}  // namespace

void* CountedNew(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (gCounting.load(std::memory_order_relaxed)) {
    ++gBlocks;
    const long long live = gLive += static_cast<long long>(malloc_usable_size(block));
    long long peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
  }
  return block;
}

void CountedDelete(void* block) {
  if (block == nullptr) return;
  if (gCounting.load(std::memory_order_relaxed)) {
    gLive -= static_cast<long long>(malloc_usable_size(block));
  }
  std::free(block);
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

void* operator new(std::size_t size) { return torvik::robust::CountedNew(size); }
void* operator new[](std::size_t size) { return torvik::robust::CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return torvik::robust::CountedNew(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return torvik::robust::CountedNew(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept { torvik::robust::CountedDelete(block); }
void operator delete[](void* block) noexcept { torvik::robust::CountedDelete(block); }
void operator delete(void* block, std::size_t) noexcept { torvik::robust::CountedDelete(block); }
void operator delete[](void* block, std::size_t) noexcept { torvik::robust::CountedDelete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  torvik::robust::CountedDelete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  torvik::robust::CountedDelete(block);
}
