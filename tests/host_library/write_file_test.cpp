// SPDX-License-Identifier: MIT
// TorvikWriteFile through the built library, as the Python package calls it: a file
// whole or not at all, the system's error and reason when it refuses, the C
// interface's own contract, and what a dead writer left removed beside the target.
#include "tests/host_library/write_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/host_library/host_library.h"

namespace torvik::test {

namespace fs = std::filesystem;

WriteFileFunction WriteFileExport() {
  static const auto write = reinterpret_cast<WriteFileFunction>(HostExport("TorvikWriteFile"));
  return write;
}

Written WriteFile(const fs::path& target, const std::string& bytes) {
  Written written{-1, -1, "untouched"};
  char reason[TORVIK_SETTINGS_FILE_REASON_SIZE];
  written.result = WriteFileExport()(target.c_str(), bytes.data(), bytes.size(), &written.code,
                                     reason, sizeof reason);
  written.reason = reason;
  return written;
}

fs::path WriteFolder(const std::string& name) {
  const fs::path folder = HostScratchDirectory() / ("write-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<fs::path> Names(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return Sorted(std::move(names));
}

std::vector<fs::path> Sorted(std::vector<fs::path> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

TEST(HostWriteFile, WritesAndReplacesWholeFiles) {
  const fs::path folder = WriteFolder("whole");
  const fs::path target = folder / "wheel.stl";
  const std::string bytes(300000, '\x7f');
  Written written = WriteFile(target, bytes);
  EXPECT_EQ(written.result, TORVIK_HOST_OK);
  EXPECT_EQ(written.code, 0);
  EXPECT_EQ(written.reason, "");
  EXPECT_EQ(Contents(target), bytes);
  written = WriteFile(target, "shorter");
  EXPECT_EQ(written.result, TORVIK_HOST_OK);
  EXPECT_EQ(Contents(target), "shorter");
  written = WriteFile(folder / "empty.obj", "");
  EXPECT_EQ(written.result, TORVIK_HOST_OK);
  EXPECT_EQ(fs::file_size(folder / "empty.obj"), 0u);
  EXPECT_EQ(Names(folder), (std::vector<fs::path>{"empty.obj", "wheel.stl"}));
}

TEST(HostWriteFile, ARefusalNamesTheSystemsErrorAndLeavesNothing) {
  const fs::path folder = WriteFolder("refused");
  fs::create_directories(folder / "a-folder.stl");
  const struct {
    fs::path target;
    int code;
  } rows[] = {
      {folder / "missing" / "w.stl", ENOENT},
      {fs::path(), ENOENT},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target.string());
    const Written written = WriteFile(row.target, "bytes");
    EXPECT_EQ(written.result, TORVIK_HOST_WRITE_FAILED);
    EXPECT_EQ(written.code, row.code);
    EXPECT_EQ(written.reason, std::strerror(row.code));
  }
  // A directory in the target's place: refused (EISDIR on POSIX, EACCES on Windows) after
  // the bytes were written, and nothing of them left.
  const Written written = WriteFile(folder / "a-folder.stl", "bytes");
  EXPECT_EQ(written.result, TORVIK_HOST_WRITE_FAILED);
  EXPECT_NE(written.code, 0);
  EXPECT_NE(written.reason, "");
  EXPECT_EQ(Names(folder), std::vector<fs::path>{"a-folder.stl"});
  EXPECT_TRUE(fs::is_empty(folder / "a-folder.stl"));

  // The reason in a small buffer: cut, NUL-terminated, nothing past its size.
  char reason[8];
  std::memset(reason, '#', sizeof reason);
  int32_t code = 0;
  const fs::path missing = folder / "missing" / "w.stl";
  EXPECT_EQ(WriteFileExport()(missing.c_str(), "x", 1, &code, reason, 4), TORVIK_HOST_WRITE_FAILED);
  EXPECT_EQ(std::string(reason), std::string(std::strerror(ENOENT)).substr(0, 3));
  EXPECT_EQ(reason[4], '#');
  // No error number asked for, no reason buffer.
  EXPECT_EQ(WriteFileExport()(missing.c_str(), "x", 1, nullptr, nullptr, 0),
            TORVIK_HOST_WRITE_FAILED);
}

TEST(HostWriteFile, RefusesArgumentsItDoesNotTake) {
  const fs::path folder = WriteFolder("arguments");
  const fs::path target = folder / "w.stl";
  char reason[16];
  int32_t code = 0;
  EXPECT_EQ(WriteFileExport()(nullptr, "x", 1, &code, reason, sizeof reason),
            TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(WriteFileExport()(target.c_str(), nullptr, 1, &code, reason, sizeof reason),
            TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_EQ(WriteFileExport()(target.c_str(), "x", 1, &code, nullptr, sizeof reason),
            TORVIK_HOST_BAD_ARGUMENT);
  EXPECT_TRUE(Names(folder).empty());
  // No bytes at all may come without a block.
  EXPECT_EQ(WriteFileExport()(target.c_str(), nullptr, 0, &code, reason, sizeof reason),
            TORVIK_HOST_OK);
  EXPECT_EQ(fs::file_size(target), 0u);
}

// The short names of writers whose process no longer runs go; every other file stays
// (a live writer's: tests/host_library/<platform>/).
TEST(HostWriteFile, RemovesWhatDeadWritersLeftBesideTheTarget) {
  const fs::path folder = WriteFolder("leftovers");
  // 2147483644 is no process on either platform: above Linux's PID_MAX_LIMIT, and far
  // above the ids Windows hands out.
  const fs::path dead = ".torvik-tmp-2147483644-abc123";
  const std::vector<fs::path> others = {".torvik-tmp-2147483644-abc12", ".w.stl.tmp-AbC123",
                                        "w.obj"};
  std::ofstream(folder / dead) << "left";
  for (const fs::path& name : others) std::ofstream(folder / name) << "kept";
  EXPECT_EQ(WriteFile(folder / "w.stl", "new").result, TORVIK_HOST_OK);
  std::vector<fs::path> expected = others;
  expected.push_back("w.stl");
  EXPECT_EQ(Names(folder), Sorted(expected));
}

}  // namespace
}  // namespace torvik::test
