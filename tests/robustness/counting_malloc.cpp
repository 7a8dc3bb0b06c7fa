// SPDX-License-Identifier: MIT
// The counting allocator of a plain build: malloc and its kin, forwarded to the C
// library's own entry points.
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

using torvik::robust::NoteGiven;
using torvik::robust::NoteTaken;

extern "C" {

void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  NoteTaken(block);
  return block;
}

void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  NoteTaken(block);
  return block;
}

void* realloc(void* old, std::size_t size) {
  NoteGiven(old);
  void* block = __libc_realloc(old, size);
  NoteTaken(block != nullptr ? block : (size != 0 ? old : nullptr));
  return block;
}

void free(void* block) {
  NoteGiven(block);
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  NoteTaken(block);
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
