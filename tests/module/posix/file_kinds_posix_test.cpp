// SPDX-License-Identifier: MIT
// What a settings path names decides whether the module opens it at all: a regular
// file of settings size is opened and read, through a symbolic link too; a FIFO, a
// device, a directory or a file past the size limit is never opened, so an open that
// has an effect of its own (a device that starts or rewinds) is never triggered by a
// settings path. An inotify watch on each target reports every open of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettings = "[Setup]\nAspectRate=1\nType=5\nCount=9\nBigHole=0\n";
constexpr off_t kSizeLimit = off_t{16} << 20;  // the largest settings file read

// Reports the opens of one file system object.
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& target)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(fd_ < 0 ? -1 : inotify_add_watch(fd_, target.c_str(), IN_OPEN)) {}
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Watching() const { return watch_ >= 0; }

  // Whether an open was reported since the last call; takes every pending event.
  bool Opened() {
    bool opened = false;
    alignas(inotify_event) std::array<char, 4096> events;
    for (;;) {
      const ssize_t got = read(fd_, events.data(), events.size());
      if (got <= 0) return opened;
      for (ssize_t at = 0; at < got;) {
        inotify_event event;
        std::memcpy(&event, events.data() + at, sizeof event);
        if ((event.mask & IN_OPEN) != 0 && event.len == 0) opened = true;  // not a child's
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

 private:
  int fd_;
  int watch_;
};

// A file of `size` bytes, holes but for the settings at its end.
fs::path SparseSettingsFile(const std::string& name, off_t size) {
  const fs::path file = ScratchDirectory() / name;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(ftruncate(fd, size), 0);
  const std::string tail = "\n" + std::string(kSettings);
  EXPECT_EQ(pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())),
            static_cast<ssize_t>(tail.size()));
  close(fd);
  return file;
}

TEST(FileKinds, OnlyRegularFilesOfSettingsSizeAreOpened) {
  const Bytes settingsGrid = RunWithSettings(kSettings);
  const Bytes defaultGrid = RunWithSettings("");
  ASSERT_FALSE(settingsGrid == defaultGrid);

  const fs::path regular = WriteSettingsFile(kSettings, "regular.ini");
  const fs::path link = ScratchDirectory() / "link.ini";
  fs::create_symlink(regular, link);
  const fs::path fifo = ScratchDirectory() / "fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path device = ScratchDirectory() / "null-device.ini";
  const bool madeDevice = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  const std::string mknodError = madeDevice ? "" : std::strerror(errno);
  const fs::path directory = ScratchDirectory() / "directory.ini";
  fs::create_directory(directory);

  struct Row {
    const char* what;
    fs::path path;     // what the host passes
    fs::path watched;  // what it names in the end
    bool opened;
  };
  const Row rows[] = {
      {"regular file", regular, regular, true},
      {"symbolic link to a regular file", link, regular, true},
      {"file at the size limit", SparseSettingsFile("at-limit.ini", kSizeLimit),
       ScratchDirectory() / "at-limit.ini", true},
      {"file one byte past the size limit", SparseSettingsFile("past-limit.ini", kSizeLimit + 1),
       ScratchDirectory() / "past-limit.ini", false},
      {"FIFO", fifo, fifo, false},
      {"null device node", device, device, false},
      {"directory", directory, directory, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.path == device && !madeDevice) {
      std::printf("skipped: mknod of the null device: %s\n", mknodError.c_str());
      continue;
    }
    OpenWatch watch(row.watched);
    ASSERT_TRUE(watch.Watching()) << std::strerror(errno);
    // The watch sees an open of this kind of object (a device on a file system
    // mounted nodev cannot be opened at all, which proves nothing).
    const int probe = open(row.watched.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (probe < 0 && row.path == device) {
      std::printf("skipped: the device node cannot be opened here: %s\n", std::strerror(errno));
      continue;
    }
    ASSERT_GE(probe, 0) << std::strerror(errno);
    close(probe);
    ASSERT_TRUE(watch.Opened()) << "the watch reports no open";

    Bytes buffer = MarkerBuffer();
    const std::u16string path = HostPath(row.path);
    RunWithPath(path.c_str(), buffer);
    EXPECT_EQ(watch.Opened(), row.opened);
    EXPECT_TRUE(buffer == (row.opened ? settingsGrid : defaultGrid));
  }
}

}  // namespace
}  // namespace torvik::test
