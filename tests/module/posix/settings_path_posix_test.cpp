// Settings paths as only POSIX file names have them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

constexpr std::string_view kSmallGrid = "[Setup]\nAspectRate=1\n";  // 129 rows x 9 columns

// A lone surrogate names no file: the call gives the buffer of a path to no file,
// even beside files under every name a lenient conversion would give it (U+FFFD,
// "?", or the surrogate's own 3-byte form, which is no UTF-8).
TEST(SettingsPath, LoneSurrogatesNameNoFile) {
  for (const char* lenient : {"\xEF\xBF\xBD", "?", "\xED\xA0\x80", "\xED\xB0\x80"}) {
    const std::string name(lenient);
    for (const std::string& leaf :
         {name + ".ini", "a" + name + ".ini", "a" + name, name + name + ".ini"}) {
      WriteSettingsFile(kSmallGrid, leaf);
    }
  }
  WriteSettingsFile(kSmallGrid, "\xED\xB0\x80\xED\xA0\x80.ini");
  const std::u16string directory = HostPath(ScratchDirectory()) + u"/";
  const std::u16string missing = directory + u"missing.ini";
  Bytes noFile = MarkerBuffer();
  RunWithPath(missing.c_str(), noFile);
  ASSERT_EQ(RowCount(noFile), 65);

  struct Row {
    const char* what;
    std::u16string leaf;
  };
  const Row rows[] = {
      {"high surrogate", u"\xD800.ini"},
      {"low surrogate", u"\xDC00.ini"},
      {"high surrogate last", u"a\xD800"},
      {"high surrogate before an ASCII unit", u"a\xD800.ini"},
      {"two high surrogates", u"\xD800\xD800.ini"},
      {"pair in the wrong order", u"\xDC00\xD800.ini"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::u16string path = directory + row.leaf;
    Bytes buffer = MarkerBuffer();
    RunWithPath(path.c_str(), buffer);
    EXPECT_TRUE(buffer == noFile);
  }
}

}  // namespace
}  // namespace torvik::test
