// The counting allocator of a plain build: malloc and its kin, forwarded to the C
// library's own entry points.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "tests/robustness/allocation_counter.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace torvik::robust {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gBlocks{0};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void Taken(void* block) {
  if (block == nullptr || !gCounting.load(std::memory_order_relaxed)) return;
  ++gBlocks;
  const long long live = gLive += static_cast<long long>(malloc_usable_size(block));
  long long peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
}

void Given(void* block) {
  if (block == nullptr || !gCounting.load(std::memory_order_relaxed)) return;
  gLive -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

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

using torvik::robust::Given;
using torvik::robust::Taken;

extern "C" {

void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  Taken(block);
  return block;
}

void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  Taken(block);
  return block;
}

void* realloc(void* old, std::size_t size) {
  Given(old);
  void* block = __libc_realloc(old, size);
  Taken(block != nullptr ? block : (size != 0 ? old : nullptr));
  return block;
}

void free(void* block) {
  Given(block);
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  Taken(block);
  return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"
