// SPDX-License-Identifier: MIT
// The counting allocator under AddressSanitizer: the global operator new and
// delete, forwarded to malloc and free (which the sanitizer checks).
#include <cstdlib>
#include <new>

#include "tests/robustness/allocation_counter.h"

namespace torvik::robust {
namespace {

void* CountedNew(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  NoteTaken(block);
  return block;
}

void CountedDelete(void* block) {
  NoteGiven(block);
  std::free(block);
}

}  // namespace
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
