// SPDX-License-Identifier: MIT
// Which settings paths the module hands to the system's profile calls, seen through
// those calls themselves: a fresh copy of the module gets its imports of
// GetPrivateProfileStringW and WritePrivateProfileStringW pointed at counting
// stand-ins. A file of settings size is read, key by key, wherever the profile call
// finds it; a file past the size limit, an empty file, a directory or a device is
// never given to them (the profile call reads a whole file into memory, and opens a
// device as readily as a file), and the call gives the defaults.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/module/windows/fresh_module.h"
#include "tests/module/windows/import_patch.h"

namespace torvik::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettings = "[Setup]\nAspectRate=1\nType=5\nCount=9\nBigHole=0\n";
constexpr uint64_t kSizeLimit = uint64_t{16} << 20;  // the largest settings file read
constexpr uint64_t kGibibyte = uint64_t{1} << 30;
constexpr int kKeys = 6;

struct ProfileCalls {
  int lookups = 0;
  int closings = 0;
};
ProfileCalls gCalls;

using GetProfileFunction = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD, LPCWSTR);
using WriteProfileFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);
GetProfileFunction gGetProfile;
WriteProfileFunction gWriteProfile;

DWORD WINAPI CountingGetProfile(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR value,
                                DWORD size, LPCWSTR file) {
  ++gCalls.lookups;
  return gGetProfile(section, key, fallback, value, size, file);
}

BOOL WINAPI CountingWriteProfile(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  ++gCalls.closings;
  return gWriteProfile(section, key, value, file);
}

// A file of `size` bytes ending in the settings. Past the size limit it is sparse
// where the file system allows, and never read; up to it, it is filled with comment
// lines, as a text file of that size would be.
fs::path SettingsFileOfSize(const std::string& name, uint64_t size) {
  const fs::path file = ScratchDirectory() / name;
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE);
  const std::string tail = "\n" + std::string(kSettings);
  DWORD written = 0;
  if (size > kSizeLimit) {
    DWORD returned = 0;
    DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size - tail.size());
    EXPECT_NE(SetFilePointerEx(handle, at, nullptr, FILE_BEGIN), 0);
  } else {
    std::string lines;
    for (int i = 0; i < 1024; ++i) lines += std::string(63, ';') + "\n";
    for (uint64_t left = size - tail.size(); left > 0;) {
      const auto part = static_cast<DWORD>(std::min<uint64_t>(left, lines.size()));
      EXPECT_NE(WriteFile(handle, lines.data(), part, &written, nullptr), 0);
      left -= part;
    }
  }
  EXPECT_NE(WriteFile(handle, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr), 0);
  CloseHandle(handle);
  return file;
}

class SettingsFileKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadOrFail(CopyOfModule("settings-file-kinds.kvp"));
    ASSERT_NE(module_.exec, nullptr);
    const auto handle = static_cast<HMODULE>(module_.handle);
    gGetProfile = reinterpret_cast<GetProfileFunction>(
        PatchImport(handle, "KERNEL32.dll", "GetPrivateProfileStringW",
                    reinterpret_cast<void*>(&CountingGetProfile)));
    gWriteProfile = reinterpret_cast<WriteProfileFunction>(
        PatchImport(handle, "KERNEL32.dll", "WritePrivateProfileStringW",
                    reinterpret_cast<void*>(&CountingWriteProfile)));
    ASSERT_NE(gGetProfile, nullptr) << "the module does not import GetPrivateProfileStringW";
    ASSERT_NE(gWriteProfile, nullptr) << "the module does not import WritePrivateProfileStringW";
  }

  void TearDown() override { loader::UnloadModule(module_); }

  // One call with `path`: the calls it made of the profile functions, and its grid.
  ProfileCalls Call(const std::u16string& path, Bytes& buffer) {
    gCalls = {};
    RunWithPath(path.c_str(), buffer, module_);
    return gCalls;
  }

  // The grid and profile calls of a file that is read, or of one that is passed by.
  void ExpectRead(const std::u16string& path, bool read) {
    Bytes buffer = MarkerBuffer();
    const ProfileCalls calls = Call(path, buffer);
    EXPECT_EQ(calls.lookups, read ? kKeys : 0);
    EXPECT_EQ(calls.closings, read ? 1 : 0);
    EXPECT_TRUE(buffer == (read ? RunWithSettings(kSettings) : RunWithSettings("")));
  }

  loader::LoadedModule module_;
};

TEST_F(SettingsFileKinds, FilesPastTheSizeLimitAreNeverRead) {
  struct Row {
    const char* what;
    uint64_t size;
    bool read;
  };
  const Row rows[] = {
      {"a typical file", kSettings.size() + 1, true},
      {"at the limit", kSizeLimit, true},
      {"one byte past the limit", kSizeLimit + 1, false},
      {"2 GiB", 2 * kGibibyte, false},
      {"4 GiB and 16 MiB: small in 32 bits", 4 * kGibibyte + kSizeLimit, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path file = SettingsFileOfSize("sized.ini", row.size);
    ASSERT_EQ(fs::file_size(file), row.size);
    ExpectRead(HostPath(file), row.read);
    fs::remove(file);
  }
}

TEST_F(SettingsFileKinds, DirectoriesDevicesAndEmptyFilesAreNeverRead) {
  const fs::path directory = ScratchDirectory() / "directory.ini";
  fs::create_directory(directory);
  const fs::path empty = WriteSettingsFile("", "empty.ini");
  const std::u16string paths[] = {HostPath(directory),
                                  HostPath(empty),
                                  u"",
                                  u"NUL",
                                  u"\\\\.\\NUL",
                                  u"\\\\.\\pipe\\torvik-no-such-pipe"};
  for (const std::u16string& path : paths) {
    SCOPED_TRACE(fs::path(path).string());
    ExpectRead(path, false);
  }
}

// A named pipe whose server is waiting is what a device is to the profile call: opening
// it connects a client. The server sees no client after the call.
TEST_F(SettingsFileKinds, APipeIsNeverOpened) {
  const std::u16string name = u"\\\\.\\pipe\\torvik-settings-" + std::u16string(u"kinds");
  const HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name.c_str()),
                                       PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1,
                                       4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  ExpectRead(name, false);
  OVERLAPPED waiting{};
  waiting.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const BOOL connected = ConnectNamedPipe(pipe, &waiting);
  const DWORD error = GetLastError();
  EXPECT_TRUE(connected == 0 && error == ERROR_IO_PENDING)
      << "a client connected (error " << error << ")";
  CancelIo(pipe);
  CloseHandle(waiting.hEvent);
  CloseHandle(pipe);
}

// The size is looked at where the profile call looks: a bare file name in the Windows
// directory, a name with a directory part from the current directory.
TEST_F(SettingsFileKinds, SizesAreLookedAtWhereTheProfileCallFindsTheFile) {
  std::wstring windows(MAX_PATH, L'\0');
  windows.resize(GetWindowsDirectoryW(windows.data(), MAX_PATH + 1));
  const fs::path inWindows = fs::path(windows) / "torvik-bare-name.ini";
  {
    const HANDLE probe = CreateFileW(inWindows.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) GTEST_SKIP() << "the Windows directory is not writable";
    CloseHandle(probe);
  }
  std::wstring own(MAX_PATH, L'\0');
  own.resize(GetCurrentDirectoryW(MAX_PATH + 1, own.data()));
  ASSERT_NE(SetCurrentDirectoryW(ScratchDirectory().c_str()), 0);
  fs::create_directory(ScratchDirectory() / "sub");

  struct Row {
    const char* what;
    fs::path settings;   // holds kSettings
    fs::path pastLimit;  // a file of the same name past the size limit, or none
    std::u16string path;
    bool read;
  };
  const Row rows[] = {
      {"bare name, settings in the Windows directory", inWindows,
       ScratchDirectory() / "torvik-bare-name.ini", u"torvik-bare-name.ini", true},
      {"bare name, too large in the Windows directory", ScratchDirectory() / "torvik-bare-name.ini",
       inWindows, u"torvik-bare-name.ini", false},
      {"relative with a directory",
       ScratchDirectory() / "sub" / "relative.ini",
       {},
       u"sub\\relative.ini",
       true},
      {"relative with a directory, too large",
       {},
       ScratchDirectory() / "sub" / "relative.ini",
       u"sub\\relative.ini",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (!row.settings.empty()) {
      fs::rename(SettingsFileOfSize("small.ini", kSettings.size() + 1), row.settings);
    }
    if (!row.pastLimit.empty()) {
      fs::rename(SettingsFileOfSize("large.ini", kSizeLimit + 1), row.pastLimit);
    }
    ExpectRead(row.path, row.read);
    for (const fs::path& file : {row.settings, row.pastLimit}) {
      if (!file.empty()) fs::remove(file);
    }
  }
  SetCurrentDirectoryW(own.c_str());
}

}  // namespace
}  // namespace torvik::test
