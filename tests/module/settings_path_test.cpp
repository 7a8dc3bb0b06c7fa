// SPDX-License-Identifier: MIT
// The settings file's path as the host passes it, through the built module, and the
// decimal separator the module takes from the user's locale when it is loaded.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

constexpr std::string_view kSmallGrid = "[Setup]\nAspectRate=1\n";  // 129 rows x 9 columns

// A settings file of the small grid, written once.
const std::u16string& SmallGridPath() {
  static const std::u16string path = HostPath(WriteSettingsFile(kSmallGrid, "small-grid.ini"));
  return path;
}

Bytes RunWithHostPath(const char16_t* path) {
  Bytes buffer = MarkerBuffer();
  RunWithPath(path, buffer);
  return buffer;
}

TEST(SettingsPath, NonAsciiFileName) {
  WriteSettingsFile(kSmallGrid, "Zahnrad-\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80.ini");
  const std::u16string path = HostPath(ScratchDirectory()) + u"/Zahnrad-\u00C4\u20AC\U0001F600.ini";
  const Bytes buffer = RunWithHostPath(path.c_str());
  EXPECT_EQ(RowCount(buffer), 129);
  EXPECT_EQ(ColumnCount(buffer), 9);
}

// No path at all names no file: the call gives the buffer of a path to no file.
TEST(SettingsPath, NullAndEmptyPathsNameNoFile) {
  const std::u16string missing = HostPath(ScratchDirectory()) + u"/missing.ini";
  const Bytes noFile = RunWithHostPath(missing.c_str());
  ASSERT_EQ(RowCount(noFile), 65);
  ASSERT_EQ(ColumnCount(noFile), 17);
  struct Row {
    const char* what;
    const char16_t* path;
  };
  for (const Row& row : {Row{"null", nullptr}, Row{"empty", u""}}) {
    SCOPED_TRACE(row.what);
    RunWithHostPath(SmallGridPath().c_str());  // a call that reads a file comes before
    EXPECT_TRUE(RunWithHostPath(row.path) == noFile);
  }
}

// Runs only with LC_ALL=de_DE.UTF-8 in a process of its own: the separator is fixed
// when the module loads. Row 0, column 1 of the 9-column spur disc lies on the X
// axis at the root radius 0.9921875 - Depth/127.
TEST(CommaLocaleSeparator, DepthTakesTheComma) {
  if (std::getenv("TORVIK_TEST_COMMA_LOCALE") == nullptr) {
    GTEST_SKIP() << "needs its own run with a comma locale";
  }
  const Bytes comma = RunWithSettings("[Setup]\nAspectRate=1\nType=0\nDepth=0,5\n");
  ASSERT_EQ(ColumnCount(comma), 9);
  EXPECT_DOUBLE_EQ(ReadPoint(comma, 0, 1).x, 0.9882504921259843);  // Depth 0.5

  const Bytes point = RunWithSettings("[Setup]\nAspectRate=1\nType=0\nDepth=0.5\n");
  EXPECT_DOUBLE_EQ(ReadPoint(point, 0, 1).x, 0.8347071850393701);  // Depth 20, the default

  // Taking the separator left the process's own locale alone.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
}  // namespace torvik::test
