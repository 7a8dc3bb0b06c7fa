// SPDX-License-Identifier: MIT
// The host's check of a settings file, by the module's own rules: the verdict and
// the reason for each kind of path and status, and that a name passes exactly when
// the module, handed it as the command line hands it on, opens that same name.
#include "facts/settings_file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "facts/unicode_text.h"
#include "settings/settings_file_limit.h"

namespace torvik::facts {
namespace {

struct stat Status(mode_t kind, int64_t size) {
  struct stat status {};
  status.st_mode = kind | 0644;
  status.st_size = static_cast<off_t>(size);
  return status;
}

TEST(SettingsFileCheck, GivesTheVerdictAndReasonForEachKindOfFile) {
  constexpr int64_t kLimit = static_cast<int64_t>(kMaxSettingsFileBytes);
  const struct {
    const char* what;
    std::string name;
    struct stat status;
    SettingsFileVerdict verdict;
    const char* why;  // words the reason must hold
  } rows[] = {
      {"one byte", "/a/s.ini", Status(S_IFREG, 1), SettingsFileVerdict::kRead, ""},
      {"the limit", "/a/s.ini", Status(S_IFREG, kLimit), SettingsFileVerdict::kRead, ""},
      {"UTF-8 name", "/a/caf\xC3\xA9 \xF0\x9F\x98\x80.ini", Status(S_IFREG, 40),
       SettingsFileVerdict::kRead, ""},
      {"a U+FFFD in the name is UTF-8 too", "/a/\xEF\xBF\xBD.ini", Status(S_IFREG, 40),
       SettingsFileVerdict::kRead, ""},
      {"one byte past the limit", "/a/s.ini", Status(S_IFREG, kLimit + 1),
       SettingsFileVerdict::kTooLarge,
       "it holds 16777217 bytes, and the module reads settings "
       "files of at most 16 MiB (16777216 bytes)"},
      {"2 GiB", "/a/s.ini", Status(S_IFREG, int64_t{2} << 30), SettingsFileVerdict::kTooLarge,
       "2147483648 bytes"},
      {"8 EiB", "/a/s.ini", Status(S_IFREG, INT64_MAX), SettingsFileVerdict::kTooLarge,
       "9223372036854775807 bytes"},
      {"empty", "/a/s.ini", Status(S_IFREG, 0), SettingsFileVerdict::kEmpty,
       "it is empty, and the module reads settings files of 1 byte to 16 MiB"},
      {"directory", "/a/d", Status(S_IFDIR, 4096), SettingsFileVerdict::kNotRegular,
       "it is a directory, and the module reads only regular files"},
      {"FIFO", "/a/f.ini", Status(S_IFIFO, 0), SettingsFileVerdict::kNotRegular, "a FIFO"},
      {"character device", "/dev/zero", Status(S_IFCHR, 0), SettingsFileVerdict::kNotRegular,
       "a character device"},
      {"block device", "/dev/sda", Status(S_IFBLK, 0), SettingsFileVerdict::kNotRegular,
       "a block device"},
      {"socket", "/a/s", Status(S_IFSOCK, 0), SettingsFileVerdict::kNotRegular, "a socket"},
      {"the name before the kind", "/a/caf\xE9", Status(S_IFIFO, 0),
       SettingsFileVerdict::kNameNotGiven, "its path is not UTF-8"},
      {"Latin-1 name", "/a/caf\xE9.ini", Status(S_IFREG, 40), SettingsFileVerdict::kNameNotGiven,
       "the module is given paths as UTF-16: it would look for another name"},
      {"non-UTF-8 directory", "/\xFF/s.ini", Status(S_IFREG, 40),
       SettingsFileVerdict::kNameNotGiven, "not UTF-8"},
      {"truncated sequence", "/a/\xC3", Status(S_IFREG, 40), SettingsFileVerdict::kNameNotGiven,
       "not UTF-8"},
      {"overlong slash", "/a/\xC0\xAF.ini", Status(S_IFREG, 40), SettingsFileVerdict::kNameNotGiven,
       "not UTF-8"},
      {"a surrogate's 3 bytes", "/a/\xED\xA0\x80.ini", Status(S_IFREG, 40),
       SettingsFileVerdict::kNameNotGiven, "not UTF-8"},
      {"empty name", "", Status(S_IFREG, 40), SettingsFileVerdict::kNameNotGiven,
       "an empty path names no file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const SettingsFileCheck check = CheckSettingsFile(row.name, row.status);
    EXPECT_EQ(check.verdict, row.verdict);
    if (row.verdict == SettingsFileVerdict::kRead) {
      EXPECT_EQ(check.reason, "");
    } else {
      EXPECT_NE(check.reason.find(row.why), std::string::npos) << check.reason;
    }
    // The name part alone agrees with the whole check about the name.
    EXPECT_EQ(CheckSettingsFileName(row.name).verdict == SettingsFileVerdict::kNameNotGiven,
              row.verdict == SettingsFileVerdict::kNameNotGiven);
  }
}

// The check agrees with the module's size rule at and around every edge.
TEST(SettingsFileCheck, FollowsTheModulesSizeRule) {
  for (const uint64_t size : {uint64_t{0}, uint64_t{1}, uint64_t{2}, kMaxSettingsFileBytes - 1,
                              kMaxSettingsFileBytes, kMaxSettingsFileBytes + 1}) {
    SCOPED_TRACE(size);
    const SettingsFileCheck check =
        CheckSettingsFile("/s.ini", Status(S_IFREG, static_cast<int64_t>(size)));
    EXPECT_EQ(check.verdict == SettingsFileVerdict::kRead, IsSettingsFileSize(size));
  }
}

// Every name of one or two bytes: it passes exactly when it is UTF-8 (the module,
// handed it through Utf8ToUtf16, opens the same bytes), and the message shows it with
// the bytes that are not UTF-8 escaped.
TEST(SettingsFileCheck, PassesANameExactlyWhenItIsUtf8) {
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string name(1, static_cast<char>(first));
      if (second != 0) name.push_back(static_cast<char>(second));
      const auto byte = [](int b) { return static_cast<unsigned>(b); };
      const bool ascii = byte(first) < 0x80;
      const bool utf8 = second == 0 ? ascii
                        : ascii     ? byte(second) < 0x80
                                    : byte(first) >= 0xC2 && byte(first) <= 0xDF &&
                                      byte(second) >= 0x80 && byte(second) <= 0xBF;
      ASSERT_EQ(CheckSettingsFileName(name).verdict == SettingsFileVerdict::kRead, utf8)
          << first << " " << second;
      ASSERT_EQ(PrintableUtf8(name) == name, utf8) << first << " " << second;
    }
  }
  EXPECT_EQ(PrintableUtf8("caf\xE9.ini"), "caf\\xE9.ini");
  EXPECT_EQ(PrintableUtf8("\xC3\xA9\xFF"), "\xC3\xA9\\xFF");
}

}  // namespace
}  // namespace torvik::facts
