// What only the POSIX module makes of a path: a name that is not UTF-8 is never given
// to it as it is, and FIFOs, devices and sockets are never opened.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The module's open would fail, and it would build its defaults as for a missing file.
TEST(HostSettingsFileCheckPosix, AFileThisProcessCannotReadIsNotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
  const std::string file = (HostScratchDirectory() / "unreadable.ini").string();
  std::ofstream(file) << "[Setup]\nCount=8\n";
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  const HostCheck check = CheckSettingsFile(file.c_str());
  EXPECT_EQ(check.verdict, TORVIK_SETTINGS_FILE_UNREADABLE);
  EXPECT_EQ(check.reason, "it cannot be read: Permission denied");
}

}  // namespace
}  // namespace torvik::test
