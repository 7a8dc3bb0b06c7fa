// SPDX-License-Identifier: MIT
// The POSIX lookup over files on disk: what counts as a file, when it is read, and
// how the host's UTF-16 path names it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "settings/profile_lookup.h"

namespace torvik {
namespace {

constexpr std::array<std::u16string_view, 2> kKeys = {u"Count", u"Type"};
constexpr std::string_view kSettings = "[Setup]\nCount=5\nType=3\n";

// UTF-8 (or any byte) file names in a fresh directory, and their UTF-16 spelling.
class ProfileLookupFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/torvik-lookup-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Name(std::string_view leaf) const { return directory_ + "/" + std::string(leaf); }

  std::string Write(std::string_view leaf, std::string_view contents) const {
    const std::string name = Name(leaf);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    EXPECT_TRUE(out.good()) << name;
    return name;
  }

  std::string directory_;
};

// The path as a host passes it; the test's names are ASCII up to the leaf.
std::u16string Utf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string CountAt(const std::u16string& path) {
  ProfileLookup lookup(path, kKeys);
  return std::u16string(lookup.Value(u"Count"));
}

TEST_F(ProfileLookupFiles, ReadsARegularFile) {
  const std::u16string path = Utf16(Write("settings.ini", kSettings));
  ProfileLookup lookup(path, kKeys);
  EXPECT_EQ(lookup.Value(u"Type"), u"3");
  EXPECT_EQ(lookup.Value(u"Count"), u"5");
  EXPECT_EQ(lookup.Value(u"Depth"), u"");  // not a bound key
  EXPECT_EQ(lookup.ValueAt(0), u"5");      // by the place of the key
  EXPECT_EQ(lookup.ValueAt(1), u"3");
  EXPECT_EQ(lookup.ValueAt(2), u"");  // past the bound keys
}

// Anything but a regular file is no file, and opening it never waits: a FIFO
// without a writer would block a plain open for ever, so the alarm turns a hang
// into a failure.
TEST_F(ProfileLookupFiles, NonRegularFilesAreNoFile) {
  const std::string fifo = Name("fifo.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

  const std::string socketName = Name("socket.ini");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketName.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketName.c_str(), socketName.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  const std::string directory = Name("directory.ini");
  std::filesystem::create_directory(directory);

  alarm(20);
  for (const std::string& name : {fifo, socketName, directory, std::string("/dev/zero"),
                                  std::string("/dev/null"), std::string("/")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CountAt(Utf16(name)), u"");
  }
  alarm(0);
  close(listener);
}

TEST_F(ProfileLookupFiles, MissingFilesAreNoFile) {
  const std::string vanished = Write("vanished.ini", kSettings);
  std::filesystem::remove(vanished);
  struct Row {
    const char* what;
    std::u16string path;
  };
  const Row rows[] = {
      {"vanished file", Utf16(vanished)},
      {"through a file", Utf16(Write("plain.ini", kSettings) + "/settings.ini")},
      {"trailing slash", Utf16(Write("slash.ini", kSettings) + "/")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CountAt(row.path), u"");
  }
}

TEST_F(ProfileLookupFiles, UnreadableFileIsNoFile) {
  const std::string name = Write("locked.ini", kSettings);
  ASSERT_EQ(chmod(name.c_str(), 0), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(CountAt(Utf16(name)), u"");
    return;
  }
  // Permission bits do not stop root: look the file up as an unprivileged user, who
  // can reach the directory but not read the file.
  ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    if (access(name.c_str(), F_OK) != 0 || access(name.c_str(), R_OK) == 0) _exit(3);
    _exit(CountAt(Utf16(name)).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was read; 2, 3: the set-up failed";
}

// Makes the kernel fail, with EIO, every read(2) of this process that asks for
// exactly `count` bytes; the process keeps the filter to its end. False when the
// system refuses the filter.
bool FailReadsOfLength(uint32_t count) {
  // seccomp_data: the architecture, the call's number, then its arguments; the
  // length is read's third, a 64-bit word whose low half comes first on x86-64.
  constexpr uint32_t kArch = offsetof(seccomp_data, arch);
  constexpr uint32_t kCall = offsetof(seccomp_data, nr);
  constexpr uint32_t kCountLow = offsetof(seccomp_data, args) + 2 * sizeof(uint64_t);
  constexpr uint32_t kCountHigh = kCountLow + sizeof(uint32_t);
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArch),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 7),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kCall),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_read, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kCountLow),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, count, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kCountHigh),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// A read that fails after the first chunk: the file counts as unreadable, as one
// that cannot be opened does, and the values read before the error are not kept.
// The file is one chunk of 64 KiB holding Count, then a shorter one holding Type,
// whose length no other read asks for: in a child process of its own, the kernel
// fails that read, the lookup's second.
TEST_F(ProfileLookupFiles, ReadErrorAfterTheFirstChunkIsNoFile) {
  constexpr std::size_t kChunk = 64 * 1024;  // what the lookup reads at a time
  constexpr uint32_t kSecondChunk = 4321;
  std::string text = "[Setup]\nCount=5\n";
  while (text.size() < kChunk) {
    text += ";" + std::string(std::min<std::size_t>(kChunk - text.size(), 80) - 1, 'c');
    text.back() = '\n';
  }
  ASSERT_EQ(text.size(), kChunk);
  text += "Type=3\n" + std::string(kSecondChunk - 8, ' ') + "\n";
  ASSERT_EQ(text.size(), kChunk + kSecondChunk);
  const std::u16string path = Utf16(Write("read-error.ini", text));
  {
    ProfileLookup lookup(path, kKeys);
    ASSERT_EQ(lookup.Value(u"Count"), u"5");  // read without the error
    ASSERT_EQ(lookup.Value(u"Type"), u"3");
  }

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!FailReadsOfLength(kSecondChunk)) _exit(2);
    std::array<char, kSecondChunk> probe;
    const int zero = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    if (zero < 0 || read(zero, probe.data(), probe.size()) != -1 || errno != EIO) _exit(3);
    ProfileLookup lookup(path, kKeys);
    const bool noFile = lookup.Value(u"Count").empty() && lookup.Value(u"Type").empty();
    _exit(noFile ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: values were kept; 2: no seccomp filter; 3: the filter failed no read";
}

// Binding touches no file; the first Value reads the file once for all keys, and
// the next lookup reads it afresh.
TEST_F(ProfileLookupFiles, OneReadingPerLookup) {
  const std::u16string path = Utf16(Name("settings.ini"));
  {
    ProfileLookup lookup(path, kKeys);
    Write("settings.ini", "[Setup]\nCount=1\nType=1\n");  // after binding, before reading
    EXPECT_EQ(lookup.Value(u"Count"), u"1");
    Write("settings.ini", "[Setup]\nCount=2\nType=2\n");
    EXPECT_EQ(lookup.Value(u"Type"), u"1");
    EXPECT_EQ(lookup.Value(u"Count"), u"1");
  }
  EXPECT_EQ(CountAt(path), u"2");

  ProfileLookup lookup(path, kKeys);
  std::filesystem::remove(Name("settings.ini"));
  EXPECT_EQ(lookup.Value(u"Count"), u"");
}

// A relative name is looked for in the current directory.
TEST_F(ProfileLookupFiles, RelativePath) {
  Write("relative.ini", kSettings);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory_);
  const std::u16string count = CountAt(u"relative.ini");
  std::filesystem::current_path(previous);
  EXPECT_EQ(count, u"5");
}

// Surrogate pairs name the file by their 4-byte UTF-8 form.
TEST_F(ProfileLookupFiles, NonAsciiFileName) {
  Write("Zahnrad-\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80.ini", kSettings);
  EXPECT_EQ(CountAt(Utf16(directory_) + u"/Zahnrad-\u00C4\u20AC\U0001F600.ini"), u"5");
}

}  // namespace
}  // namespace torvik
