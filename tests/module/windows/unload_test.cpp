// SPDX-License-Identifier: MIT
// A host that loads the module, calls it and unloads it again, over and over, keeps
// its memory: unloading gives back what the loaded image took from the host's heap.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/module/windows/fresh_module.h"

namespace torvik::test {
namespace {

// Bytes of committed private memory in the process, region by region: heap blocks
// included, mapped images and files not. (The process counters' PrivateUsage would
// do on Windows, but Wine leaves it at zero.)
std::size_t CommittedPrivateBytes() {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  const char* at = nullptr;
  while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return total;
}

TEST(Unload, TwoThousandLoadCallUnloadCyclesKeepTheHostsMemory) {
  constexpr int kCycles = 2000;
  constexpr std::size_t kAllowedGrowth = std::size_t{2} << 20;
  const std::filesystem::path file = CopyOfModule("unload-cycles.kvp");
  const std::u16string settings =
      HostPath(WriteSettingsFile("[Setup]\nType=4\nCount=12\nBigHole=1\n", "unload-cycles.ini"));
  const Bytes expected = RunWithSettings("[Setup]\nType=4\nCount=12\nBigHole=1\n");
  Bytes buffer = MarkerBuffer();

  std::size_t afterFirst = 0;
  for (int cycle = 1; cycle <= kCycles; ++cycle) {
    loader::LoadedModule module = LoadOrFail(file);
    ASSERT_NE(module.exec, nullptr);
    RunWithPath(settings.c_str(), buffer, module);
    loader::UnloadModule(module);
    // Each cycle really maps a fresh image: nothing keeps the copy loaded.
    ASSERT_EQ(GetModuleHandleW(file.filename().c_str()), nullptr) << "cycle " << cycle;
    if (cycle == 1) {
      ASSERT_TRUE(buffer == expected);
      afterFirst = CommittedPrivateBytes();
    }
  }
  EXPECT_TRUE(buffer == expected);
  const std::size_t afterLast = CommittedPrivateBytes();
  EXPECT_LE(afterLast, afterFirst + kAllowedGrowth)
      << "committed private memory grew from " << afterFirst << " to " << afterLast
      << " bytes over " << kCycles - 1 << " cycles";
}

}  // namespace
}  // namespace torvik::test
