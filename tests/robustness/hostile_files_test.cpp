// SPDX-License-Identifier: MIT
// Settings paths that name something other than a small settings file, through the
// built module: none may hang or crash the host, and each call gives the defaults or
// the values the file really holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/robustness/robust_support.h"
#include "tests/support/module_host.h"

namespace torvik::robust {
namespace {

namespace fs = std::filesystem;
constexpr auto kCallLimit = std::chrono::seconds(60);

// The grid of one call with `path`, made in a child so that a hang or crash shows as
// such; the test fails unless the child came back with a grid.
std::vector<std::byte> GridInChild(const std::u16string& path) {
  std::byte* shared = static_cast<std::byte*>(mmap(
      nullptr, layout::kBufferBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  std::vector<std::byte> grid = MarkerHostBuffer();
  std::memcpy(shared, grid.data(), grid.size());
  const ChildOutcome outcome = RunInChild(
      [&] {
        CallModule(path.c_str(), shared);
        return 0;
      },
      kCallLimit);
  EXPECT_TRUE(Succeeded(outcome)) << "the call " << Describe(outcome);
  std::memcpy(grid.data(), shared, grid.size());
  munmap(shared, layout::kBufferBytes);
  return grid;
}

// Runs `body` and returns the peak resident memory it gained, in bytes, from the
// kernel's high-water mark reset just before; -1 where the kernel cannot reset it.
long long PeakGrowth(const std::function<void()>& body) {
  auto statusField = [](const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    return -1LL;
  };
  bool reset = false;
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    reset = clear.good();
  }
  const long long rss = statusField("VmRSS");
  const long long before = statusField("VmHWM");
  reset = reset && before < rss + (1 << 20);
  body();
  return reset ? statusField("VmHWM") - before : -1;
}

constexpr long long kReaderMemoryBound = 1 << 20;

// One call with the large settings `file` (removed afterwards) gives the `expected`
// grid, and the reader's memory stays within its bound while it reads the file.
void ExpectGridInBoundedMemory(const fs::path& file, const std::vector<std::byte>& expected) {
  const std::u16string path = test::HostPath(file);
  std::vector<std::byte> buffer = MarkerHostBuffer();
  const long long growth = PeakGrowth([&] { CallModule(path.c_str(), buffer.data()); });
  fs::remove(file);
  EXPECT_TRUE(SameGrid(buffer.data(), expected.data()));
  if (growth >= 0) {
    EXPECT_LT(growth, kReaderMemoryBound) << "peak resident memory gained";
  }
}

TEST(HostileFiles, SpecialFilesGiveTheDefaults) {
  const fs::path fifo = test::ScratchDirectory() / "fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path directory = test::ScratchDirectory() / "directory.ini";
  fs::create_directory(directory);
  const std::vector<fs::path> paths = {fifo, "/dev/zero", "/dev/null", directory,
                                       test::ScratchDirectory() / "missing.ini"};
  DefaultGrid();
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    EXPECT_TRUE(SameGrid(GridInChild(test::HostPath(path)).data(), DefaultGrid().data()));
  }
}

TEST(HostileFiles, EveryCallReadsTheFileAsItIsNow) {
  const std::string first = "[Setup]\nType=3\nCount=8\n";
  const std::string second = "[Setup]\nType=4\nCount=9\n";  // same length
  const std::string third = "[Setup]\nType=6\n";
  const fs::path file = test::WriteSettingsFile(first, "changing.ini");
  const std::u16string path = test::HostPath(file);
  std::vector<std::byte> buffer = MarkerHostBuffer();

  CallModule(path.c_str(), buffer.data());
  EXPECT_TRUE(SameGrid(buffer.data(), GridForSettings(first).data()));

  // Rewritten in place with the same size and the old modification time.
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  test::WriteSettingsFile(second, "changing.ini");
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  CallModule(path.c_str(), buffer.data());
  EXPECT_TRUE(SameGrid(buffer.data(), GridForSettings(second).data())) << "rewritten in place";

  // Replaced by another file under the same name.
  const fs::path replacement = test::WriteSettingsFile(third, "replacement.ini");
  fs::rename(replacement, file);
  CallModule(path.c_str(), buffer.data());
  EXPECT_TRUE(SameGrid(buffer.data(), GridForSettings(third).data())) << "replaced";

  fs::remove(file);
  CallModule(path.c_str(), buffer.data());
  EXPECT_TRUE(SameGrid(buffer.data(), DefaultGrid().data())) << "removed";
}

// Files of holes with the settings at their end, or at their start for a file whose
// read would otherwise walk gigabytes of junk inside the section. A file up to the
// size limit is read whole; past it, in bounded time and memory, it is no file at
// all, however far past (sizes beyond 4 GiB whose low 32 bits are small included).
TEST(HostileFiles, FilesPastTheSizeLimitAreNoFile) {
  const std::string section = "\n[Setup]\nAspectRate=1\nType=5\nCount=9\nDepth=-5\nBigHole=1\n";
  constexpr off_t kLimit = off_t{16} << 20;  // the largest settings file read
  constexpr off_t kGibibyte = off_t{1} << 30;
  struct Row {
    const char* what;
    off_t size;
    bool sectionFirst;
    bool read;
  };
  const Row rows[] = {
      {"at the limit", kLimit, false, true},
      {"one byte past the limit", kLimit + 1, false, false},
      {"1 GiB", kGibibyte, false, false},
      {"4 GiB and 16 MiB: small in 32 bits", 4 * kGibibyte + kLimit, false, false},
      {"8 GiB, the section first", 8 * kGibibyte, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path file = test::ScratchDirectory() / "sparse.ini";
    {
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, row.size), 0);
      const auto at = row.sectionFirst ? 0 : row.size - static_cast<off_t>(section.size());
      ASSERT_EQ(pwrite(fd, section.data(), section.size(), at),
                static_cast<ssize_t>(section.size()));
      close(fd);
    }
    ExpectGridInBoundedMemory(file, row.read ? GridForSettings(section) : DefaultGrid());
  }
}

// A line of 15 MiB, most of what a file within the size limit can hold.
TEST(HostileFiles, AFifteenMebibyteLineKeepsItsHeadAndTheLinesAfterIt) {
  const fs::path file = test::ScratchDirectory() / "long-line.ini";
  {
    std::ofstream out(file, std::ios::binary);
    out << "[Setup]\nAspectRate=1\nDepth=";
    const std::string zeros(1 << 20, '0');
    for (int i = 0; i < 15; ++i) out << zeros;
    out << "7\nType=3\nBigHole=0\n";
    ASSERT_TRUE(out.good());
  }
  // Only the value's first 2047 units are converted: all zeros.
  const std::vector<std::byte> expected =
      GridForSettings("[Setup]\nAspectRate=1\nDepth=0\nType=3\nBigHole=0\n");
  ExpectGridInBoundedMemory(file, expected);
}

TEST(HostileFiles, APathOfTenThousandUnitsGivesTheDefaultsOrItsFile) {
  const std::string contents = "[Setup]\nAspectRate=1\nType=4\n";
  // Nested directories make a file that really has this path.
  std::u16string path = test::HostPath(test::ScratchDirectory());
  int directory = open(test::ScratchDirectory().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  const std::string component(199, 'd');
  while (path.size() < 10000 - 200) {
    ASSERT_EQ(mkdirat(directory, component.c_str(), 0700), 0);
    const int inner = openat(directory, component.c_str(), O_RDONLY | O_DIRECTORY);
    close(directory);
    ASSERT_GE(inner, 0);
    directory = inner;
    path += u"/" + std::u16string(component.begin(), component.end());
  }
  const std::string name(10000 - path.size() - 1, 's');
  const int fd = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  close(directory);
  ASSERT_GE(fd, 0) << "a file name of " << name.size() << " bytes";
  ASSERT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
  close(fd);
  path += u"/" + std::u16string(name.begin(), name.end());
  ASSERT_EQ(path.size(), 10000u);

  const std::vector<std::byte> grid = GridInChild(path);
  EXPECT_TRUE(SameGrid(grid.data(), DefaultGrid().data()) ||
              SameGrid(grid.data(), GridForSettings(contents).data()));
  const std::vector<std::byte> missing = GridInChild(path.substr(0, 9990) + u"/nothing");
  EXPECT_TRUE(SameGrid(missing.data(), DefaultGrid().data()));
}

TEST(HostileFiles, PathsBeyondAsciiReachTheirFile) {
  const std::string contents = "[Setup]\nType=7\nAspectRate=1\n";
  test::WriteSettingsFile(contents, "Z\xC3\xA4hne-\xF0\x9F\x98\x80.ini");
  const std::u16string path =
      test::HostPath(test::ScratchDirectory()) + u"/Z\u00E4hne-\U0001F600.ini";
  std::vector<std::byte> buffer = MarkerHostBuffer();
  CallModule(path.c_str(), buffer.data());
  EXPECT_TRUE(SameGrid(buffer.data(), GridForSettings(contents).data()));
}

}  // namespace
}  // namespace torvik::robust
