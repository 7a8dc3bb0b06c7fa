// SPDX-License-Identifier: MIT
// What only the POSIX module makes of a path: a name that is not UTF-8 is never given
// to it as it is, and FIFOs, devices and sockets are never opened.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host_library/host_library.h"

namespace torvik::test {
namespace {

namespace fs = std::filesystem;

struct PathCase {
  const char* what;
  std::string path;
  int verdict;
  const char* reasonPart;
};

TEST(HostSettingsFileCheckPosix, NamesAndFileKinds) {
  const std::string folder = HostScratchDirectory().string();
  const std::string nonUtf8 = folder + "/caf\xE9.ini";
  std::ofstream(nonUtf8) << "[Setup]\nCount=8\n";  // there, so that the name alone is at fault
  const std::string fifo = folder + "/settings.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder + "/folder");
  fs::create_symlink("folder", folder + "/link-to-folder");
  fs::create_symlink("nothing.ini", folder + "/dangling.ini");
  std::ofstream(folder + "/file.ini") << "x";
  const std::string socketPath = folder + "/settings.sock";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  const PathCase cases[] = {
      {"not UTF-8", nonUtf8, TORVIK_SETTINGS_FILE_NAME_NOT_GIVEN, "its path is not UTF-8"},
      {"UTF-8 is given as it is", folder + "/caf\xC3\xA9.ini", TORVIK_SETTINGS_FILE_MISSING,
       "it does not exist"},
      // Opened, a FIFO would wait here for a writer.
      {"FIFO", fifo, TORVIK_SETTINGS_FILE_NOT_REGULAR, "it is a FIFO"},
      {"character device", "/dev/null", TORVIK_SETTINGS_FILE_NOT_REGULAR,
       "it is a character device"},
      {"socket", socketPath, TORVIK_SETTINGS_FILE_NOT_REGULAR, "it is a socket"},
      {"link to a directory", folder + "/link-to-folder", TORVIK_SETTINGS_FILE_NOT_REGULAR,
       "it is a directory"},
      {"dangling link", folder + "/dangling.ini", TORVIK_SETTINGS_FILE_MISSING,
       "it does not exist"},
      {"under a file", folder + "/file.ini/x.ini", TORVIK_SETTINGS_FILE_MISSING,
       "it does not exist"},
  };
  for (const PathCase& row : cases) {
    SCOPED_TRACE(row.what);
    const HostCheck check = CheckSettingsFile(row.path.c_str());
    EXPECT_EQ(check.verdict, row.verdict);
    EXPECT_NE(check.reason.find(row.reasonPart), std::string::npos) << check.reason;
  }
  close(listener);
}

// The check of `path` by an unprivileged user (nobody), in a child process: what a
// user gets whom the file's permissions stop, when this process is root's.
HostCheck CheckAsUnprivilegedUser(const std::string& path) {
  int channel[2];
  if (pipe(channel) != 0) return {-1, "no pipe"};
  const pid_t child = fork();
  if (child < 0) return {-1, "no child process"};
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    close(channel[0]);
    HostCheck check{-1, "the child could not become nobody"};
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      check = CheckSettingsFile(path.c_str());
    }
    const std::string message = std::to_string(check.verdict) + " " + check.reason;
    _exit(write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size())
              ? 0
              : 1);
  }
  close(channel[1]);
  std::string message;
  char chunk[256];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) {
    message.append(chunk, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const std::size_t space = message.find(' ');
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || space == std::string::npos) {
    return {-1, "the child gave no answer: " + message};
  }
  return {std::stoi(message.substr(0, space)), message.substr(space + 1)};
}

// The module's open would fail, and it would build its defaults as for a missing file.
// Permissions do not stop root: root asks as an unprivileged user, who can reach the
// file but not read it.
TEST(HostSettingsFileCheckPosix, AFileThisProcessCannotReadIsNotRead) {
  const std::string file = (HostScratchDirectory() / "unreadable.ini").string();
  std::ofstream(file) << "[Setup]\nCount=8\n";
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ASSERT_EQ(chmod(HostScratchDirectory().c_str(), 0755), 0);
  const HostCheck check =
      geteuid() == 0 ? CheckAsUnprivilegedUser(file) : CheckSettingsFile(file.c_str());
  EXPECT_EQ(check.verdict, TORVIK_SETTINGS_FILE_UNREADABLE);
  EXPECT_EQ(check.reason, "it cannot be read: Permission denied");
}

}  // namespace
}  // namespace torvik::test
