// Settings paths as only POSIX file names have them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

constexpr std::string_view kSmallGrid = "[Setup]\nAspectRate=1\n";  // 129 rows x 9 columns

// A lone surrogate names no file, so the starting values hold, even beside files
// whose names a lenient conversion of it would give.
TEST(SettingsPath, LoneSurrogateGivesTheStartingValues) {
  for (const char* lenient : {"\xEF\xBF\xBD", "?", "\xED\xA0\x80"}) {
    WriteSettingsFile(kSmallGrid, std::string("gear") + lenient + ".ini");
  }
  const std::u16string path = HostPath(ScratchDirectory()) + u"/gear\xD800.ini";
  Bytes buffer = MarkerBuffer();
  RunWithPath(path.c_str(), buffer);
  EXPECT_EQ(RowCount(buffer), 65);
  EXPECT_EQ(ColumnCount(buffer), 17);
}

}  // namespace
}  // namespace torvik::test
