// SPDX-License-Identifier: MIT
// The text of a settings file as the host reads and writes it.
#include "facts/settings_text.h"

#include <gtest/gtest.h>

namespace torvik::facts {
namespace {

TEST(SettingsText, ReadsTheFirstSetupSectionAsTheModuleDoes) {
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> count;
  } cases[] = {
      {"plain", "[Setup]\nCount=8\n", "8"},
      {"blanks and case", "  [ setup ]  \r\n\tcount  =  8 \r\n", "8"},
      {"quotes removed once", "[Setup]\nCount=\"8\"\n", "8"},
      {"first line of a key wins", "[Setup]\nCount=8\nCount=9\n", "8"},
      {"later Setup section ignored", "[Setup]\n[Other]\n[Setup]\nCount=8\n", std::nullopt},
      {"other section only", "[Other]\nCount=8\n", std::nullopt},
      {"before any section", "Count=8\n[Setup]\n", std::nullopt},
      {"comment", "[Setup]\n;Count=8\n", std::nullopt},
      {"CR line ends and BOM", "\xEF\xBB\xBF[Setup]\rCount=8\r", "8"},
      {"UTF-16LE",
       std::string("\xFF\xFE[\0S\0e\0t\0u\0p\0]\0\n\0C\0o\0u\0n\0t\0=\0"
                   "8\0",
                   32),
       "8"},
      {"empty value", "[Setup]\nCount=\n", ""},
      {"name alone", "[Setup]\nCount\nCount=8\n", ""},
      {"name up to the last bracket", "[Setup]]\nCount=8\n", std::nullopt},
      {"NUL ends the value",
       std::string("[Setup]\nCount=8\0"
                   "9\n",
                   18),
       "8"},
      {"UTF-16 NUL ends a value, not the file",
       std::string("\xFF\xFE[\0S\0e\0t\0u\0p\0]\0\n\0T\0=\0"
                   "1\0\0\0\n\0C\0o\0u\0n\0t\0=\0"
                   "8\0",
                   42),
       "8"},
      {"UTF-16 odd last byte",
       std::string("\xFF\xFE[\0S\0e\0t\0u\0p\0]\0\n\0C\0o\0u\0n\0t\0=\0"
                   "8\0"
                   "9",
                   33),
       "89"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadSetupValues(c.text)[2], c.count);
  }
}

TEST(SettingsText, WritesWhatItReadsBack) {
  SettingValues values;
  values[0] = "1";
  values[3] = "12,5";
  values[5] = "yes";
  const std::string text = SetupFileText(values);
  EXPECT_EQ(text, "[Setup]\nAspectRate=1\nDepth=12,5\nBigHole=yes\n");
  EXPECT_EQ(ReadSetupValues(text), values);
  EXPECT_EQ(SettingIndex("bighole"), 5u);
  EXPECT_EQ(SettingIndex("Colour"), std::nullopt);
}

}  // namespace
}  // namespace torvik::facts
