// SPDX-License-Identifier: MIT
// Exhausted memory leaves a call as a structured exception that a host's frame
// handler catches, with the call's memory released, the thread's floating-point
// mode restored and the host's buffer untouched; the module works on afterwards.
//
// The allocator is made to fail from outside the module: a fresh copy of the module
// gets its msvcrt.dll imports of malloc, calloc, realloc and free pointed at counting
// stand-ins that refuse the n-th allocation of a call. The host side of the exception
// is a function with a frame-based handler, written in assembly since the compiler
// has no __try: the handler unwinds to it the way an __except block does.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/module/windows/fresh_module.h"
#include "tests/module/windows/import_patch.h"

namespace torvik::test {
namespace {

// Allocation bookkeeping of the patched copy.
struct AllocationProbe {
  long failAt = 0;       // the allocation of the call to refuse, counted from 1; 0: none
  long made = 0;         // allocation requests since the last Arm
  long outstanding = 0;  // blocks handed out and not yet freed
};
AllocationProbe gProbe;

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using ReallocFunction = void* (*)(void*, std::size_t);
using FreeFunction = void (*)(void*);
MallocFunction gMalloc;
CallocFunction gCalloc;
ReallocFunction gRealloc;
FreeFunction gFree;

bool Refuse() { return ++gProbe.made == gProbe.failAt; }

void* CountingMalloc(std::size_t size) {
  if (Refuse()) return nullptr;
  void* block = gMalloc(size);
  if (block != nullptr) ++gProbe.outstanding;
  return block;
}

void* CountingCalloc(std::size_t count, std::size_t size) {
  if (Refuse()) return nullptr;
  void* block = gCalloc(count, size);
  if (block != nullptr) ++gProbe.outstanding;
  return block;
}

void* CountingRealloc(void* block, std::size_t size) {
  if (block == nullptr) return CountingMalloc(size);
  return gRealloc(block, size);
}

void CountingFree(void* block) {
  if (block != nullptr) --gProbe.outstanding;
  gFree(block);
}

// What the host's handler saw.
struct Caught {
  DWORD code = 0;
  DWORD flags = 0;
};
Caught gCaught;

}  // namespace
}  // namespace torvik::test

// CallGuarded(exec, pathVariable, buffer) calls exec(pathVariable, buffer) under the
// frame handler GuardHandler. It returns 0 when exec returns, and 1 when the handler
// has unwound the exception to CallGuardedResume.
extern "C" int CallGuarded(PluginExecKV7Function exec, const char16_t* const* pathVariable,
                           void* buffer);
extern "C" void CallGuardedResume();

asm(R"(
  .text
  .globl CallGuarded
  .globl CallGuardedResume
  .def CallGuarded; .scl 2; .type 32; .endef
  .seh_proc CallGuarded
CallGuarded:
  subq $40, %rsp
  .seh_stackalloc 40
  .seh_endprologue
  movq %rcx, %rax
  movq %rdx, %rcx
  movq %r8, %rdx
  callq *%rax
  xorl %eax, %eax
  nop
CallGuardedResume:
  addq $40, %rsp
  retq
  .seh_handler GuardHandler, @except
  .seh_endproc
)");

// Catches STATUS_NO_MEMORY in the search pass, as `__except (code == STATUS_NO_MEMORY)`
// would, and unwinds the frames below CallGuarded, their cleanups included.
extern "C" EXCEPTION_DISPOSITION GuardHandler(EXCEPTION_RECORD* record, void* frame,
                                              CONTEXT* context, DISPATCHER_CONTEXT* dispatcher) {
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0 ||
      record->ExceptionCode != STATUS_NO_MEMORY) {
    return ExceptionContinueSearch;
  }
  torvik::test::gCaught = {record->ExceptionCode, record->ExceptionFlags};
  RtlUnwindEx(frame, reinterpret_cast<void*>(&CallGuardedResume), record,
              reinterpret_cast<void*>(1), context, dispatcher->HistoryTable);
  return ExceptionContinueSearch;  // not reached
}

namespace torvik::test {
namespace {

class ExhaustedMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadOrFail(CopyOfModule("exhausted-memory.kvp"));
    ASSERT_NE(module_.exec, nullptr);
    const auto handle = static_cast<HMODULE>(module_.handle);
    gMalloc = reinterpret_cast<MallocFunction>(
        PatchImport(handle, "msvcrt.dll", "malloc", reinterpret_cast<void*>(&CountingMalloc)));
    gCalloc = reinterpret_cast<CallocFunction>(
        PatchImport(handle, "msvcrt.dll", "calloc", reinterpret_cast<void*>(&CountingCalloc)));
    gRealloc = reinterpret_cast<ReallocFunction>(
        PatchImport(handle, "msvcrt.dll", "realloc", reinterpret_cast<void*>(&CountingRealloc)));
    gFree = reinterpret_cast<FreeFunction>(
        PatchImport(handle, "msvcrt.dll", "free", reinterpret_cast<void*>(&CountingFree)));
    ASSERT_NE(gMalloc, nullptr) << "the module does not import malloc from msvcrt.dll";
    ASSERT_NE(gFree, nullptr) << "the module does not import free from msvcrt.dll";
    // A path past the 260 units a call copies on its stack, so that the call allocates:
    // a directory of 200 units holding a file of 100.
    const std::string directory(200, 'd');
    std::filesystem::create_directories(ScratchDirectory() / directory);
    path_ = HostPath(
        WriteSettingsFile(kSettings, directory + "/" + std::string(88, 'f') + "-exhausted.ini"));
  }

  void TearDown() override {
    loader::UnloadModule(module_);  // the stand-ins are not called again once it is gone
  }

  // One call that refuses its `failAt`-th allocation (0: none), under the host's
  // handler, started in the round-down SSE mode. Returns whether the handler caught it.
  bool Call(long failAt, Bytes& buffer) {
    gProbe.failAt = failAt;
    gProbe.made = 0;
    gCaught = {};
    const char16_t* variable = path_.c_str();
    const uint32_t own = Mxcsr();
    SetMxcsr(kHostMxcsr);
    const int caught = CallGuarded(module_.exec, &variable, buffer.data());
    mxcsrAfterCall_ = Mxcsr();
    SetMxcsr(own);
    gProbe.failAt = 0;
    return caught != 0;
  }

  static constexpr const char* kSettings =
      "[Setup]\nAspectRate=1\nType=5\nCount=9\nDepth=7.25\nCrystal=1\nBigHole=0\n";
  static constexpr uint32_t kHostMxcsr = 0x3F80;  // rounding down, all masked
  loader::LoadedModule module_;
  std::u16string path_;
  uint32_t mxcsrAfterCall_ = 0;
};

TEST_F(ExhaustedMemory, EveryAllocationOfACallCanFailAndEachLeavesAsStatusNoMemory) {
  Bytes reference = MarkerBuffer();
  ASSERT_FALSE(Call(0, reference));
  const long allocations = gProbe.made;
  ASSERT_GE(allocations, 1) << "a long path's copy alone needs an allocation";

  for (long failAt = 1; failAt <= allocations; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt) + " of " + std::to_string(allocations));
    Bytes buffer = MarkerBuffer();
    ASSERT_TRUE(Call(failAt, buffer));
    EXPECT_EQ(gCaught.code, static_cast<DWORD>(STATUS_NO_MEMORY));
    EXPECT_NE(gCaught.flags & EXCEPTION_NONCONTINUABLE, 0u);
    // Every allocation comes before the grid is written, so the buffer is as it was.
    EXPECT_TRUE(buffer == MarkerBuffer());
  }

  // The next call reads its settings afresh and builds the same grid.
  Bytes after = MarkerBuffer();
  ASSERT_FALSE(Call(0, after));
  EXPECT_TRUE(after == reference);
}

TEST_F(ExhaustedMemory, ACallWithAShortPathTakesNothingFromTheHeap) {
  path_ = HostPath(WriteSettingsFile(kSettings, "short-path.ini"));
  Bytes buffer = MarkerBuffer();
  ASSERT_FALSE(Call(0, buffer));
  EXPECT_EQ(gProbe.made, 0);
}

TEST_F(ExhaustedMemory, FailedCallsReleaseTheirMemoryAndRestoreTheFloatMode) {
  Bytes buffer = MarkerBuffer();
  ASSERT_FALSE(Call(0, buffer));
  const long allocations = gProbe.made;
  // Whatever the run-time support sets up on the first exception it keeps; it is
  // taken out of the count by one failure before counting.
  ASSERT_TRUE(Call(1, buffer));

  for (long failAt = 1; failAt <= allocations; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt) + " of " + std::to_string(allocations));
    const long before = gProbe.outstanding;
    for (int repeat = 0; repeat < 3; ++repeat) {
      ASSERT_TRUE(Call(failAt, buffer));
      EXPECT_EQ(gProbe.outstanding, before) << "after failing call " << repeat + 1;
      EXPECT_EQ(mxcsrAfterCall_ & kMxcsrControlBits, kHostMxcsr & kMxcsrControlBits);
    }
  }
}

}  // namespace
}  // namespace torvik::test
