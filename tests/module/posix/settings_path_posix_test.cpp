// SPDX-License-Identifier: MIT
// Settings paths as only POSIX file names have them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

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

// A file name of `units` UTF-16 units in all, made of the scratch directory and then
// one character over and over (given in both spellings, one or two units long), in
// directories of at most 50 characters (no name may be longer than 255 bytes). One
// ASCII unit makes up the count where the character's two units do not fit.
struct LongPath {
  std::filesystem::path file;
  std::u16string host;  // as the host passes it
};

LongPath PathOfUnits(std::size_t units, std::string_view utf8, std::u16string_view utf16) {
  std::u16string host = HostPath(ScratchDirectory()) + u"/";
  std::string tail;
  std::size_t inName = 0;
  while (host.size() < units) {
    const std::size_t left = units - host.size();
    if (inName == 50 && left > 1 + utf16.size()) {
      host += u'/';
      tail += '/';
      inName = 0;
    } else if (left >= utf16.size()) {
      host += utf16;
      tail += utf8;
      ++inName;
    } else {
      host += u'x';
      tail += 'x';
    }
  }
  const std::filesystem::path file =
      ScratchDirectory() / std::filesystem::path(std::u8string(tail.begin(), tail.end()));
  return {file, host};
}

// Paths around the kShortPathUnits (260) units that a call copies on its stack, and
// that the lookup makes its file name of on its stack: one unit short of it, at it,
// and one and two past it, in ASCII and in characters of 2-, 3- and 4-byte UTF-8 (the
// last a surrogate pair: two units for four bytes). Each names a file the call reads.
// A copy or a name that is a unit short, or that has less room than 3 bytes a unit,
// writes past its end here, which AddressSanitizer reports.
TEST(SettingsPath, PathsAroundTheStackCopyLimit) {
  struct Kind {
    const char* what;
    std::string_view utf8;
    std::u16string_view utf16;
  };
  const Kind kinds[] = {
      {"ASCII", "a", u"a"},
      {"2-byte UTF-8", "\xC3\x84", u"\u00C4"},
      {"3-byte UTF-8", "\xE2\x82\xAC", u"\u20AC"},
      {"4-byte UTF-8, surrogate pairs", "\xF0\x9F\x98\x80", u"\U0001F600"},
  };
  Bytes noFile = MarkerBuffer();
  RunWithPath((HostPath(ScratchDirectory()) + u"/missing.ini").c_str(), noFile);
  ASSERT_EQ(RowCount(noFile), 65);
  const std::filesystem::path scratch = ScratchDirectory();
  ASSERT_LT(HostPath(scratch).size(), 200u) << "the scratch directory's name is too long";

  for (const Kind& kind : kinds) {
    for (const std::size_t units : {259u, 260u, 261u, 262u}) {
      SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(units) + " units");
      const LongPath path = PathOfUnits(units, kind.utf8, kind.utf16);
      ASSERT_EQ(path.host.size(), units);
      ASSERT_EQ(HostPath(path.file), path.host);
      std::filesystem::create_directories(path.file.parent_path());
      const std::string leaf = std::filesystem::relative(path.file, scratch).string();
      WriteSettingsFile(kSmallGrid, leaf);
      Bytes buffer = MarkerBuffer();
      RunWithPath(path.host.c_str(), buffer);
      EXPECT_EQ(RowCount(buffer), 129);
      EXPECT_EQ(ColumnCount(buffer), 9);
      std::filesystem::remove(path.file);
    }
  }
}

}  // namespace
}  // namespace torvik::test
