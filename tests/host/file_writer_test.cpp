// SPDX-License-Identifier: MIT
// The file writer every host shares (host/file_writer.h), on POSIX, both ways a file
// can begin (without a name, and the short-name fallback of file systems without
// O_TMPFILE): names of any length, modes kept, and what a killed writer leaves,
// removed by the next writer only when its writer is dead.
#include "host/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/folder_files.h"

namespace torvik::host::files {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::Names;
using test::Put;

constexpr Start kStarts[] = {Start::kUnnamed, Start::kNamed};
const char* StartName(Start start) { return start == Start::kUnnamed ? "unnamed" : "named"; }

// Above PID_MAX_LIMIT (2^22): no process ever has this id.
constexpr const char* kDeadLeftover = ".torvik-tmp-2147483644-abc123";

class Folder {
 public:
  Folder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("torvik-file-writer-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

mode_t ModeOf(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(lstat(file.c_str(), &status), 0) << file;
  return status.st_mode & 07777;
}

bool Write(const fs::path& target, const std::string& bytes, Start start, WriteError& error) {
  return WriteWhole(target, bytes.data(), bytes.size(), error, start);
}

// A process id that was a process's a moment ago and is no longer.
pid_t DeadProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(FileWriter, ShortNamesAreTheirsAlone) {
  Folder folder;
  char name[kShortNameSize];
  for (const std::uint32_t pid : {1u, 4242u, 4294967295u}) {
    MakeShortName(pid, name);
    std::uint32_t read = 0;
    ASSERT_TRUE(IsShortName(name, read)) << name;
    EXPECT_EQ(read, pid);
    EXPECT_LT(std::char_traits<char>::length(name), kShortNameSize);
  }
  const struct {
    const char* name;
    bool ours;
  } names[] = {
      {".torvik-tmp-12-abc123", true},
      {".torvik-tmp-12-abc12", false},           // too few letters
      {".torvik-tmp-12-abc1234", false},         // too many
      {".torvik-tmp-12-ABC123", false},          // not ours: capitals
      {".torvik-tmp-012-abc123", false},         // a leading zero
      {".torvik-tmp-0-abc123", false},           // no process is 0
      {".torvik-tmp--abc123", false},            // no id
      {".torvik-tmp-4294967296-abc123", false},  // more than 32 bits
      {".torvik-tmp-12345678901-abc123", false},
      {".torvik-tmp-12-abc123.stl", false},
      {"torvik-tmp-12-abc123", false},
      {".wheel.stl.tmp-AbC123", false},  // another writer's pattern
      {".tmp-wheel.stl-0123456789ab", false},
  };
  for (const auto& row : names) {
    std::uint32_t pid = 0;
    EXPECT_EQ(IsShortName(row.name, pid), row.ours) << row.name;
  }
}

TEST(FileWriter, WritesWholeUnderNamesOfEveryLength) {
  Folder folder;
  for (const Start start : kStarts) {
    SCOPED_TRACE(StartName(start));
    for (std::size_t length = 244; length <= 256; ++length) {
      SCOPED_TRACE(length);
      const fs::path target = folder.path() / (std::string(length - 4, 'n') + ".stl");
      WriteError error;
      const bool written = Write(target, "solid " + std::to_string(length), start, error);
      if (length <= 255) {
        ASSERT_TRUE(written) << error.reason;
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{target.filename().string()});
        EXPECT_EQ(Contents(target), "solid " + std::to_string(length));
        // Replaced with other bytes, under the same long name.
        ASSERT_TRUE(Write(target, "again", start, error)) << error.reason;
        EXPECT_EQ(Contents(target), "again");
        fs::remove(target);
      } else {
        EXPECT_FALSE(written);
        EXPECT_EQ(error.code, ENAMETOOLONG);
        EXPECT_EQ(error.reason, "File name too long");
      }
      EXPECT_TRUE(Names(folder.path()).empty());
    }
  }
}

TEST(FileWriter, FailuresLeaveNothingAndSayWhy) {
  Folder folder;
  fs::create_directories(folder.path() / "a-folder.stl");
  Put(folder.path() / "a-file", "x");
  const struct {
    fs::path target;
    int code;
  } rows[] = {
      {folder.path() / "missing" / "w.stl", ENOENT},
      {folder.path() / "a-file" / "w.stl", ENOTDIR},
      {folder.path() / "a-folder.stl", EISDIR},  // the bytes written, the rename refused
      {fs::path(), ENOENT},
      {folder.path() / "", EISDIR},
  };
  for (const Start start : kStarts) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(StartName(start)) + " " + row.target.string());
      WriteError error;
      EXPECT_FALSE(Write(row.target, "bytes", start, error));
      EXPECT_EQ(error.code, row.code) << error.reason;
      EXPECT_EQ(error.reason, std::strerror(row.code));
      EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"a-file", "a-folder.stl"}));
      EXPECT_TRUE(fs::is_empty(folder.path() / "a-folder.stl"));
    }
  }
}

TEST(FileWriter, AReplacedFileKeepsItsMode) {
  Folder folder;
  const mode_t previousMask = umask(022);
  for (const Start start : kStarts) {
    SCOPED_TRACE(StartName(start));
    for (const mode_t mode : {0600u, 0640u, 0400u, 0755u}) {
      SCOPED_TRACE(mode);
      const fs::path target = folder.path() / "kept.stl";
      Put(target, "old");
      ASSERT_EQ(chmod(target.c_str(), mode), 0);
      WriteError error;
      ASSERT_TRUE(Write(target, "new", start, error)) << error.reason;
      EXPECT_EQ(ModeOf(target), mode);
      EXPECT_EQ(Contents(target), "new");
      fs::remove(target);
    }
    // A new file, and a symbolic link the rename replaces: a new file's mode, and the
    // file the link named untouched.
    WriteError error;
    ASSERT_TRUE(Write(folder.path() / "new.stl", "new", start, error)) << error.reason;
    EXPECT_EQ(ModeOf(folder.path() / "new.stl"), 0644u);
    Put(folder.path() / "elsewhere", "old");
    ASSERT_EQ(chmod((folder.path() / "elsewhere").c_str(), 0600), 0);
    fs::create_symlink("elsewhere", folder.path() / "link.stl");
    ASSERT_TRUE(Write(folder.path() / "link.stl", "new", start, error)) << error.reason;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / "link.stl")));
    EXPECT_EQ(ModeOf(folder.path() / "link.stl"), 0644u);
    EXPECT_EQ(Contents(folder.path() / "elsewhere"), "old");
    fs::remove(folder.path() / "new.stl");
    fs::remove(folder.path() / "link.stl");
    fs::remove(folder.path() / "elsewhere");
  }
  umask(previousMask);
}

// Only a file of the pattern whose writer is dead by both signs goes.
TEST(FileWriter, RemovesOnlyTheLeftoversOfDeadWriters) {
  Folder folder;
  const fs::path& at = folder.path();
  const std::string dead = ".torvik-tmp-" + std::to_string(DeadProcessId()) + "-dead00";
  const std::string alive = ".torvik-tmp-" + std::to_string(getpid()) + "-alive0";
  const std::string held = ".torvik-tmp-2147483644-held00";
  for (const std::string& name : {dead, alive, held, std::string(kDeadLeftover)}) {
    Put(at / name, "left");
  }
  // The lock of a live writer whose process id tells nothing (another pid namespace).
  const int holder = open((at / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  // Of the pattern but no regular file, and files that only look like ours.
  fs::create_directory(at / ".torvik-tmp-2147483644-folder");
  Put(at / "target", "not ours");
  fs::create_symlink("target", at / ".torvik-tmp-2147483644-link00");
  for (const char* name : {".torvik-tmp-2147483644-abc12", ".wheel.stl.tmp-AbC123", "wheel.stl"}) {
    Put(at / name, "not ours");
  }
  const std::vector<std::string> before = Names(at);

  EXPECT_EQ(RemoveLeftovers(at), 2u);
  std::vector<std::string> expected = before;
  std::erase(expected, dead);
  std::erase(expected, std::string(kDeadLeftover));
  EXPECT_EQ(Names(at), expected);
  EXPECT_EQ(Contents(at / "target"), "not ours");

  // The lock let go: that writer is dead too.
  close(holder);
  EXPECT_EQ(RemoveLeftovers(at), 1u);
  EXPECT_FALSE(fs::exists(at / held));
  EXPECT_EQ(RemoveLeftovers(at / "missing"), 0u);
}

// Without CAP_DAC_READ_SEARCH (any user but root) a kernel before 6.10 refuses
// linkat(AT_EMPTY_PATH): the file is then named through /proc/self/fd, and still begun
// unnamed. (A later kernel lets the file's opener name it either way.)
TEST(FileWriter, AnUnnamedFileIsNamedWithoutPrivilege) {
  Folder folder;
  const fs::path target = folder.path() / "w.stl";
  const pid_t child = fork();
  if (child == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) _exit(2);
    data[CAP_DAC_READ_SEARCH / 32].effective &= ~(1u << (CAP_DAC_READ_SEARCH % 32));
    if (syscall(SYS_capset, &header, data) != 0) _exit(2);
    PendingFile file;
    WriteError error;
    const bool written = Open(target, file, error) && file.unnamed &&
                         files::Write(file, "bytes", 5, error) && Link(file, error) &&
                         Rename(file, error);
    Close(file);
    _exit(written ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"w.stl"});
  EXPECT_EQ(Contents(target), "bytes");
}

// SIGKILL at each step of a write: before the file has a name nothing is left (the
// fallback leaves its short name); after it, one whole file under the short name, which
// the next writer in that folder removes.
TEST(FileWriter, WhatAKilledWriterLeavesTheNextOneRemoves) {
  Folder folder;
  const std::string bytes(100000, 'b');
  for (const Start start : kStarts) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(StartName(start)) + (linked ? " linked" : " written"));
      const pid_t child = fork();
      if (child == 0) {
        PendingFile file;
        WriteError error;
        if (!Open(folder.path() / "w.stl", file, error, start) ||
            !files::Write(file, bytes.data(), bytes.size(), error) ||
            (linked && !Link(file, error))) {
          _exit(3);
        }
        raise(SIGKILL);
        _exit(4);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      const std::vector<std::string> left = Names(folder.path());
      if (!linked && start == Start::kUnnamed) {
        EXPECT_TRUE(left.empty());
      } else {
        ASSERT_EQ(left.size(), 1u);
        std::uint32_t pid = 0;
        EXPECT_TRUE(IsShortName(left[0].c_str(), pid)) << left[0];
        EXPECT_EQ(pid, static_cast<std::uint32_t>(child));
        EXPECT_EQ(Contents(folder.path() / left[0]), bytes);
      }
      WriteError error;
      ASSERT_TRUE(Write(folder.path() / "other.stl", "next", Start::kUnnamed, error));
      EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"other.stl"});
      fs::remove(folder.path() / "other.stl");
    }
  }
}

}  // namespace
}  // namespace torvik::host::files
