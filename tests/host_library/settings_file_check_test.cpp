// SPDX-License-Identifier: MIT
// TorvikCheckSettingsFile through the built library, as a host calls it: the module's
// verdict on what a path names, with its reason, and the C interface's own contract
// (null arguments, the caller's reason buffer and its size).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/host_library/host_library.h"

namespace torvik::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLimit = std::uintmax_t{16} << 20;

fs::path MakeFile(const std::string& name, std::string_view contents, std::uintmax_t size = 0) {
  const fs::path file = HostScratchDirectory() / name;
  std::ofstream(file, std::ios::binary) << contents;
  if (size != 0) fs::resize_file(file, size);  // sparse where the file system allows
  return file;
}

struct FileCase {
  const char* what;
  fs::path file;
  int verdict;
  const char* reasonPart;  // empty: the reason is empty
};

TEST(HostSettingsFileCheck, EachFileGetsTheModulesVerdict) {
  const std::string settings = "[Setup]\nCount=8\n";
  fs::create_directories(HostScratchDirectory() / "folder.ini");
  const FileCase cases[] = {
      // Files the module reads: 1 byte to 16 MiB.
      {"settings", MakeFile("good.ini", settings), TORVIK_SETTINGS_FILE_READ, ""},
      {"one byte", MakeFile("one.ini", "x"), TORVIK_SETTINGS_FILE_READ, ""},
      {"16 MiB", MakeFile("16-MiB.ini", settings, kLimit), TORVIK_SETTINGS_FILE_READ, ""},
      // By its size, which alone decides.
      {"empty", MakeFile("empty.ini", ""), TORVIK_SETTINGS_FILE_EMPTY,
       "it is empty, and the module reads settings files of 1 byte to 16 MiB"},
      {"16 MiB and 1 byte", MakeFile("over.ini", settings, kLimit + 1),
       TORVIK_SETTINGS_FILE_TOO_LARGE,
       "it holds 16777217 bytes, and the module reads settings files of at most 16 MiB "
       "(16777216 bytes)"},
      // No regular file.
      {"directory", HostScratchDirectory() / "folder.ini", TORVIK_SETTINGS_FILE_NOT_REGULAR,
       "it is a directory, and the module reads only regular files"},
      // Nothing there.
      {"missing", HostScratchDirectory() / "missing.ini", TORVIK_SETTINGS_FILE_MISSING,
       "it does not exist"},
      {"missing folder", HostScratchDirectory() / "nowhere" / "x.ini", TORVIK_SETTINGS_FILE_MISSING,
       "it does not exist"},
      {"empty path", fs::path(), TORVIK_SETTINGS_FILE_NAME_NOT_GIVEN,
       "an empty path names no file"},
  };
  for (const FileCase& row : cases) {
    SCOPED_TRACE(row.what);
    const HostCheck check = CheckSettingsFile(row.file);
    EXPECT_EQ(check.verdict, row.verdict);
    if (*row.reasonPart == '\0') {
      EXPECT_EQ(check.reason, "");
    } else {
      EXPECT_NE(check.reason.find(row.reasonPart), std::string::npos) << check.reason;
    }
  }
}

TEST(HostSettingsFileCheck, NullArgumentsGetTheirCodeAndNothingIsWritten) {
  const auto check = CheckSettingsFileExport();
  const HostPath good = MakeFile("args.ini", "[Setup]\n").native();
  const HostPath directory = HostScratchDirectory().native();
  char reason[8];
  std::memset(reason, '#', sizeof reason);
  EXPECT_EQ(check(nullptr, reason, sizeof reason), TORVIK_SETTINGS_FILE_BAD_ARGUMENT);
  EXPECT_EQ(check(nullptr, nullptr, 0), TORVIK_SETTINGS_FILE_BAD_ARGUMENT);
  EXPECT_EQ(check(good.c_str(), nullptr, 1), TORVIK_SETTINGS_FILE_BAD_ARGUMENT);
  EXPECT_EQ(std::string(reason, sizeof reason), "########");
  // No buffer at all is no reason asked for: the verdict still comes.
  EXPECT_EQ(check(good.c_str(), nullptr, 0), TORVIK_SETTINGS_FILE_READ);
  EXPECT_EQ(check(directory.c_str(), nullptr, 0), TORVIK_SETTINGS_FILE_NOT_REGULAR);
  // A buffer given with size 0 is not touched.
  EXPECT_EQ(check(directory.c_str(), reason, 0), TORVIK_SETTINGS_FILE_NOT_REGULAR);
  EXPECT_EQ(std::string(reason, sizeof reason), "########");
}

TEST(HostSettingsFileCheck, ASmallReasonBufferGetsTheReasonCutShort) {
  const auto check = CheckSettingsFileExport();
  const HostPath directory = HostScratchDirectory().native();
  const std::string whole = CheckSettingsFile(directory.c_str()).reason;
  ASSERT_EQ(whole, "it is a directory, and the module reads only regular files");
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{8}, whole.size(),
                                 whole.size() + 1, whole.size() + 2}) {
    SCOPED_TRACE(size);
    std::string buffer(size + 4, '#');  // four bytes past the given size must stay
    EXPECT_EQ(check(directory.c_str(), buffer.data(), size), TORVIK_SETTINGS_FILE_NOT_REGULAR);
    const std::size_t kept = std::min(size - 1, whole.size());
    EXPECT_EQ(std::string(buffer.c_str()), whole.substr(0, kept));
    EXPECT_EQ(buffer.substr(kept + 1), std::string(size - 1 - kept + 4, '#'));
  }
  // A file the module reads has no reason: the buffer holds the empty text.
  std::string buffer(4, '#');
  EXPECT_EQ(check(MakeFile("reason.ini", "x").c_str(), buffer.data(), buffer.size()),
            TORVIK_SETTINGS_FILE_READ);
  EXPECT_EQ(buffer, std::string("\0###", 4));
}

}  // namespace
}  // namespace torvik::test
