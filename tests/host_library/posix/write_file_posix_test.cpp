// SPDX-License-Identifier: MIT
// What TorvikWriteFile does on POSIX alone: names of every length the file system
// takes, the mode of the file it replaces, and a live writer's file left alone, by its
// process id or by its lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host_library/write_file.h"

namespace torvik::test {
namespace {

namespace fs = std::filesystem;

TEST(HostWriteFilePosix, TakesNamesUpToTheFileSystemsLimit) {
  const fs::path folder = WriteFolder("long-names");
  // A name here is length - 4 letters plus ".ply", so 255 means 251 letters and still fits, while
  // 256 is refused. At 244, a temporary name 12 characters longer than the target's would already
  // be too long.
  for (std::size_t length = 244; length <= 256; ++length) {
    SCOPED_TRACE(length);
    const fs::path target = folder / (std::string(length - 4, 'w') + ".ply");
    const Written written = WriteFile(target, "ply " + std::to_string(length));
    if (length <= 255) {
      EXPECT_EQ(written.result, TORVIK_HOST_OK) << written.reason;
      EXPECT_EQ(Contents(target), "ply " + std::to_string(length));
      // Removed so that the emptiness check below sees only what the write itself left behind.
      fs::remove(target);
    } else {
      EXPECT_EQ(written.result, TORVIK_HOST_WRITE_FAILED);
      EXPECT_EQ(written.code, ENAMETOOLONG);
      EXPECT_EQ(written.reason, "File name too long");
    }
    EXPECT_TRUE(Names(folder).empty());
  }
}

TEST(HostWriteFilePosix, AReplacedFileKeepsItsMode) {
  const fs::path folder = WriteFolder("modes");
  const fs::path target = folder / "private.stl";
  // 0444 comes last because the stream below could not reopen a read-only file for an ordinary
  // user.
  for (const mode_t mode : {0600u, 0640u, 0444u}) {
    SCOPED_TRACE(mode);
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_EQ(WriteFile(target, "new").result, TORVIK_HOST_OK);
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(Contents(target), "new");
  }
}

TEST(HostWriteFilePosix, ALiveWritersFileStays) {
  const fs::path folder = WriteFolder("live-writers");
  const fs::path alive = ".torvik-tmp-" + std::to_string(getpid()) + "-abc123";
  // No process has this id, so only the lock can keep the file. The suffix has six characters, as
  // in abc123.
  const fs::path locked = ".torvik-tmp-2147483644-locked";
  std::ofstream(folder / alive) << "a live writer's";
  std::ofstream(folder / locked) << "a locked one";
  const int holder = open((folder / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // flock belongs to the open file description, so it also conflicts with a separate open in this
  // same process.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  ASSERT_EQ(WriteFile(folder / "w.stl", "new").result, TORVIK_HOST_OK);
  EXPECT_EQ(Names(folder), Sorted({alive, locked, "w.stl"}));
  // Closing the only descriptor drops the lock, so the next write removes that file.
  close(holder);
  ASSERT_EQ(WriteFile(folder / "w.stl", "newer").result, TORVIK_HOST_OK);
  EXPECT_EQ(Names(folder), Sorted({alive, "w.stl"}));
}

}  // namespace
}  // namespace torvik::test
