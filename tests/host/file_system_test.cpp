// SPDX-License-Identifier: MIT
// The command line's own files: a settings file read as the module reads it, the
// private settings copy that has no name on disk, and outputs that appear complete or
// not at all and never outlive the process, whatever signal ends it.
#include "cli/file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/settings_file_limit.h"
#include "tests/host/folder_files.h"

namespace torvik::cli {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::Names;
using test::Put;

// A new empty directory of this test's own, removed with what it holds at the end of
// the test.
class Scratch {
 public:
  Scratch() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("torvik-file-system-" + std::to_string(getpid())) /
            (std::string(test->test_suite_name()) + "." + test->name());
    Clear();
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_.parent_path(), ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Empties the directory.
  void Clear() {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ReadSettingsFile, ReadsWhatTheModuleReadsAndNothingElse) {
  const Scratch scratch;
  const fs::path& directory = scratch.path();
  Put(directory / "s.ini", "[Setup]\nType=4\n");
  std::string bytes;
  std::string error;
  ASSERT_TRUE(ReadSettingsFile(directory / "s.ini", "s.ini", bytes, error)) << error;
  EXPECT_EQ(bytes, "[Setup]\nType=4\n");

  // The limit itself is read, whole; a byte more and nothing is.
  {
    std::ofstream out(directory / "limit.ini", std::ios::binary);
    out << "[Setup]\nCount=12\n";
  }
  fs::resize_file(directory / "limit.ini", kMaxSettingsFileBytes);
  ASSERT_TRUE(ReadSettingsFile(directory / "limit.ini", "limit.ini", bytes, error)) << error;
  EXPECT_EQ(bytes.size(), kMaxSettingsFileBytes);
  EXPECT_EQ(bytes.substr(0, 17), "[Setup]\nCount=12\n");
  fs::resize_file(directory / "limit.ini", kMaxSettingsFileBytes + 1);

  ASSERT_EQ(mkfifo((directory / "fifo.ini").c_str(), 0600), 0);
  Put(directory / "empty.ini", "");
  Put(directory / "caf\xE9.ini", "[Setup]\nType=4\n");
  const struct {
    fs::path file;
    const char* error;  // how the message starts, the file shown as "F"
  } refused[] = {
      {directory / "limit.ini",
       "cannot use settings file F: it holds 16777217 bytes, and the module reads"},
      {directory / "fifo.ini", "cannot use settings file F: it is a FIFO"},
      {"/dev/zero", "cannot use settings file F: it is a character device"},
      {directory, "cannot use settings file F: it is a directory"},
      {directory / "empty.ini", "cannot use settings file F: it is empty"},
      {directory / "caf\xE9.ini", "cannot use settings file F: its path is not UTF-8"},
      {directory / "missing.ini", "cannot read settings file F: No such file or directory"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.file.string());
    bytes = "untouched";
    EXPECT_FALSE(ReadSettingsFile(row.file, "F", bytes, error));
    EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    EXPECT_EQ(bytes, "untouched");
  }
  // A name that is not UTF-8 is shown with its odd bytes escaped.
  EXPECT_FALSE(ReadSettingsFile(directory / "caf\xE9.ini", "caf\xE9.ini", bytes, error));
  EXPECT_EQ(error.rfind("cannot use settings file caf\\xE9.ini: ", 0), 0u) << error;
}

TEST(AnonymousFile, HasNoNameAndOpensThroughItsPath) {
  const Scratch scratch;
  const fs::path& directory = scratch.path();
  AnonymousFile file;
  std::string error;
  ASSERT_TRUE(file.Make("[Setup]\nType=4\n", error)) << error;
  EXPECT_EQ(file.path().string().rfind("/proc/self/fd/", 0), 0u);
  // Opened afresh by its path, as the module opens it: from the first byte.
  EXPECT_EQ(Contents(file.path()), "[Setup]\nType=4\n");
  std::string bytes;
  ASSERT_TRUE(ReadSettingsFile(file.path(), "copy", bytes, error)) << error;
  EXPECT_EQ(bytes, "[Setup]\nType=4\n");
  const fs::path path = file.path();
  AnonymousFile moved = std::move(file);
  EXPECT_EQ(moved.path(), path);
  EXPECT_TRUE(file.path().empty());
  moved.Close();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(Names(directory).empty());
}

TEST(OutputFiles, AppearCompleteAtTheirTargetsOnlyOnCommit) {
  const Scratch scratch;
  const fs::path& directory = scratch.path();
  Put(directory / "b.obj", "old");
  {
    OutputFiles outputs({directory / "a.stl", directory / "b.obj"});
    std::string error;
    ASSERT_TRUE(outputs.Write(0, "first", error)) << error;
    ASSERT_TRUE(outputs.Write(1, "second", error)) << error;
    // The files have no names yet (O_TMPFILE here): the old b.obj alone is seen.
    EXPECT_EQ(Names(directory), std::vector<std::string>{"b.obj"});
    EXPECT_EQ(Contents(directory / "b.obj"), "old");
    ASSERT_TRUE(outputs.Commit(error)) << error;
  }
  EXPECT_EQ(Names(directory), (std::vector<std::string>{"a.stl", "b.obj"}));
  EXPECT_EQ(Contents(directory / "a.stl"), "first");
  EXPECT_EQ(Contents(directory / "b.obj"), "second");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(directory / "a.stl").permissions(), static_cast<fs::perms>(0666 & ~mask));

  // Not committed: nothing is left.
  {
    OutputFiles outputs({directory / "c.stl"});
    std::string error;
    ASSERT_TRUE(outputs.Write(0, "third", error)) << error;
  }
  EXPECT_EQ(Names(directory), (std::vector<std::string>{"a.stl", "b.obj"}));
}

// A target replaced keeps its permission bits; the temporary name fits beside a name
// of any length the file system takes; a leftover of a killed run is removed.
TEST(OutputFiles, KeepModesTakeTheLongestNamesAndClearLeftovers) {
  const Scratch scratch;
  const fs::path& directory = scratch.path();
  std::vector<fs::path> targets;
  for (const std::size_t length : {244u, 250u, 255u}) {
    targets.push_back(directory / (std::string(length - 4, 'n') + ".stl"));
  }
  targets.push_back(directory / "private.stl");
  targets.push_back(directory / "shared.obj");
  Put(directory / "private.stl", "old");
  fs::permissions(directory / "private.stl", static_cast<fs::perms>(0600));
  Put(directory / "shared.obj", "old");
  fs::permissions(directory / "shared.obj", static_cast<fs::perms>(0640));
  // A short name of a process id that no process can have (above PID_MAX_LIMIT).
  Put(directory / ".torvik-tmp-2147483644-abc123", "left by a killed run");
  {
    OutputFiles outputs(targets);
    EXPECT_FALSE(fs::exists(directory / ".torvik-tmp-2147483644-abc123"));
    std::string error;
    for (std::size_t k = 0; k < targets.size(); ++k) {
      ASSERT_TRUE(outputs.Write(k, "new " + std::to_string(k), error)) << error;
    }
    ASSERT_TRUE(outputs.Commit(error)) << error;
  }
  EXPECT_EQ(Names(directory).size(), targets.size());
  for (std::size_t k = 0; k < targets.size(); ++k) {
    EXPECT_EQ(Contents(targets[k]), "new " + std::to_string(k));
  }
  EXPECT_EQ(fs::status(directory / "private.stl").permissions(), static_cast<fs::perms>(0600));
  EXPECT_EQ(fs::status(directory / "shared.obj").permissions(), static_cast<fs::perms>(0640));
}

TEST(OutputFiles, AWriteFailureLeavesNothingAndSaysWhy) {
  const Scratch scratch;
  const fs::path& directory = scratch.path();
  IgnoreFileSizeSignal();
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool wrote;
  {
    OutputFiles outputs({directory / "big.stl"});
    wrote = outputs.Write(0, std::string(10000, 'x'), error);
  }
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(error, "cannot write " + (directory / "big.stl").string() + ": File too large");
  EXPECT_TRUE(Names(directory).empty());
}

// A signal that ends the process removes the temporary files that exist at that
// moment, leaves the targets already renamed, and the process dies of that signal.
// Both ways a file begins: without a name, and under its short name from the start, as
// on a file system without O_TMPFILE.
TEST(OutputFiles, ASignalRemovesTheTemporaryFilesAndEndsTheProcessWithIt) {
  Scratch scratch;
  const fs::path& directory = scratch.path();
  for (const auto start : {host::files::Start::kUnnamed, host::files::Start::kNamed}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
      SCOPED_TRACE(signal);
      scratch.Clear();
      const auto writeThenStop = [&](bool commitFirst) {
        OutputFiles outputs({directory / "a.stl", directory / "b.obj"}, start);
        std::string error;
        if (!outputs.Write(0, "first", error)) std::_Exit(3);
        if (commitFirst) {
          if (!outputs.Commit(error)) std::_Exit(4);
        }
        if (!outputs.Write(1, "second", error)) std::_Exit(5);
        const rlimit noCore{0, 0};  // SIGQUIT's default action would leave a core file
        setrlimit(RLIMIT_CORE, &noCore);
        raise(signal);
        std::_Exit(6);  // not reached: the signal ends the process
      };
      EXPECT_EXIT(writeThenStop(false), testing::KilledBySignal(signal), "");
      EXPECT_TRUE(Names(directory).empty());
      EXPECT_EXIT(writeThenStop(true), testing::KilledBySignal(signal), "");
      EXPECT_EQ(Names(directory), std::vector<std::string>{"a.stl"});
      EXPECT_EQ(Contents(directory / "a.stl"), "first");
    }
  }
}

// A signal the process started with ignored stays ignored (as nohup leaves SIGHUP).
TEST(OutputFiles, KeepsASignalIgnored) {
  const Scratch scratch;
  const fs::path& directory = scratch.path();
  std::signal(SIGHUP, SIG_IGN);
  {
    OutputFiles outputs({directory / "a.stl"});
    std::string error;
    ASSERT_TRUE(outputs.Write(0, "first", error)) << error;
    raise(SIGHUP);
    ASSERT_TRUE(outputs.Commit(error)) << error;
  }
  std::signal(SIGHUP, SIG_DFL);
  EXPECT_EQ(Names(directory), std::vector<std::string>{"a.stl"});
}

}  // namespace
}  // namespace torvik::cli
