// SPDX-License-Identifier: MIT
// Counts the heap blocks the process takes while counting is on. The counting
// allocator is linked into the allocation test alone: in a plain build it replaces
// malloc and its kin (so the C library's own allocations show too), under
// AddressSanitizer, which owns malloc, it replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace torvik::robust {

struct AllocationCount {
  long long blocks = 0;     // blocks taken while counting
  long long liveBytes = 0;  // bytes taken and not yet given back, counted since Start
  long long peakBytes = 0;  // the highest liveBytes since Start
};

// Starts counting from zero.
void StartCounting();
// Stops counting and returns what was counted.
AllocationCount StopCounting();

// What the allocator hooks report: a block taken or given back (null is ignored;
// nothing is noted while counting is off). They allocate nothing themselves.
void NoteTaken(void* block);
void NoteGiven(void* block);

}  // namespace torvik::robust
