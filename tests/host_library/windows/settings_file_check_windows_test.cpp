// SPDX-License-Identifier: MIT
// What only the Windows module makes of a path: a bare name is looked for in the
// Windows directory, and devices are never given to the profile calls.
#include <gtest/gtest.h>

#include <string>

#include "tests/host_library/host_library.h"

namespace torvik::test {
namespace {

TEST(HostSettingsFileCheckWindows, ABareNameIsNotTheFileInTheCurrentDirectory) {
  for (const wchar_t* name : {L"settings.ini", L"NUL"}) {
    SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
    const HostCheck check = CheckSettingsFile(name);
    EXPECT_EQ(check.verdict, TORVIK_SETTINGS_FILE_NAME_NOT_GIVEN);
    EXPECT_NE(check.reason.find("the Windows directory"), std::string::npos) << check.reason;
  }
  // With its directory, the same name is the file in the current directory.
  const HostCheck check = CheckSettingsFile(L".\\no-such-settings.ini");
  EXPECT_EQ(check.verdict, TORVIK_SETTINGS_FILE_MISSING);
}

TEST(HostSettingsFileCheckWindows, DevicesAreNotRead) {
  for (const wchar_t* name : {L"\\\\.\\NUL", L"\\\\.\\pipe\\torvik-no-such-pipe"}) {
    SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
    const HostCheck check = CheckSettingsFile(name);
    EXPECT_NE(check.verdict, TORVIK_SETTINGS_FILE_READ);
    EXPECT_NE(check.reason, "");
  }
}

}  // namespace
}  // namespace torvik::test
