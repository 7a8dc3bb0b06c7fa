// SPDX-License-Identifier: MIT
// Threads that the host starts while the module is loaded begin in the floating-point
// state the system gives them: what the module runs for a thread notification (its
// TLS callbacks and its entry point) leaves the x87 control word and MXCSR alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "tests/module/windows/fresh_module.h"

namespace torvik::test {
namespace {

DWORD WINAPI ReadStartModes(void* out) {
  *static_cast<FloatModes*>(out) = CurrentFloatModes();
  return 0;
}

FloatModes ModesOfANewThread() {
  FloatModes modes{};
  HANDLE thread = CreateThread(nullptr, 0, ReadStartModes, &modes, 0, nullptr);
  EXPECT_NE(thread, nullptr);
  if (thread != nullptr) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  return modes;
}

TEST(ThreadStart, NewThreadsKeepTheirStartingFloatModes) {
  const FloatModes without = ModesOfANewThread();
  loader::LoadedModule module = LoadOrFail(CopyOfModule("thread-start.kvp"));
  const FloatModes with = ModesOfANewThread();
  loader::UnloadModule(module);
  EXPECT_EQ(with.x87, without.x87);
  EXPECT_EQ(with.mxcsr, without.mxcsr);
}

using NotificationRoutine = BOOL(WINAPI*)(HINSTANCE, DWORD, void*);

// The routines the loader runs for a thread notification: the TLS callbacks listed in
// the image, then its entry point.
std::vector<NotificationRoutine> ThreadNotificationRoutines(HMODULE image) {
  auto* base = reinterpret_cast<unsigned char*>(image);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  std::vector<NotificationRoutine> routines;
  const IMAGE_DATA_DIRECTORY& tls = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
  if (tls.VirtualAddress != 0) {
    const auto* directory =
        reinterpret_cast<const IMAGE_TLS_DIRECTORY64*>(base + tls.VirtualAddress);
    for (auto* callback = reinterpret_cast<const ULONGLONG*>(directory->AddressOfCallBacks);
         callback != nullptr && *callback != 0; ++callback) {
      routines.push_back(reinterpret_cast<NotificationRoutine>(*callback));
    }
  }
  routines.push_back(
      reinterpret_cast<NotificationRoutine>(base + nt->OptionalHeader.AddressOfEntryPoint));
  return routines;
}

// Real Windows starts a thread with x87 word 0x027F, Wine with 0x037F; a routine that
// reinitialised the x87 unit would turn the first into the second. So the notifications
// are run on this thread, in the 0x027F state, as the loader would run them for a new one.
TEST(ThreadStart, ThreadNotificationsLeaveTheFloatModesAlone) {
  loader::LoadedModule module = LoadOrFail(CopyOfModule("thread-notify.kvp"));
  ASSERT_NE(module.handle, nullptr);
  const auto image = static_cast<HMODULE>(module.handle);
  const std::vector<NotificationRoutine> routines = ThreadNotificationRoutines(image);
  ASSERT_FALSE(routines.empty());

  const FloatModes own = CurrentFloatModes();
  const FloatModes windowsStart{0x027F, 0x1F80};
  for (DWORD reason : {DWORD{DLL_THREAD_ATTACH}, DWORD{DLL_THREAD_DETACH}}) {
    for (NotificationRoutine routine : routines) {
      SCOPED_TRACE(reason);
      SetFloatModes(windowsStart);
      const BOOL result = routine(reinterpret_cast<HINSTANCE>(image), reason, nullptr);
      const FloatModes after = CurrentFloatModes();
      SetFloatModes(own);
      EXPECT_TRUE(result);
      EXPECT_EQ(after.x87, windowsStart.x87);
      EXPECT_EQ(after.mxcsr, windowsStart.mxcsr);
    }
  }
  loader::UnloadModule(module);
}

}  // namespace
}  // namespace torvik::test
