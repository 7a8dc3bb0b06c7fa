// SPDX-License-Identifier: MIT
// What TorvikWriteFile does on Windows alone: a live writer's file left alone, by its
// process id or by the handle it holds open without FILE_SHARE_DELETE.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host_library/write_file.h"

namespace torvik::test {
namespace {

namespace fs = std::filesystem;

TEST(HostWriteFileWindows, ALiveWritersFileStays) {
  const fs::path folder = WriteFolder("live-writers");
  const fs::path alive = ".torvik-tmp-" + std::to_string(GetCurrentProcessId()) + "-abc123";
  const fs::path held = ".torvik-tmp-2147483644-held00";
  std::ofstream(folder / alive) << "a live writer's";
  std::ofstream(folder / held) << "a held one";
  const HANDLE holder = CreateFileW((folder / held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ASSERT_EQ(WriteFile(folder / "w.stl", "new").result, TORVIK_HOST_OK);
  EXPECT_EQ(Names(folder), Sorted({alive, held, "w.stl"}));
  CloseHandle(holder);
  ASSERT_EQ(WriteFile(folder / "w.stl", "newer").result, TORVIK_HOST_OK);
  EXPECT_EQ(Names(folder), Sorted({alive, "w.stl"}));
  EXPECT_EQ(Contents(folder / "w.stl"), "newer");
}

}  // namespace
}  // namespace torvik::test
