// The command line and the settings text the host reads and writes.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/settings_text.h"

namespace torvik::cli {
namespace {

TEST(CommandLine, AcceptsEveryOptionInBothSpellings) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(
      ParseCommandLine({"wheel.ini", "--set", "Count=8", "--set=Type=3", "-o", "a.stl", "-ob.glb",
                        "--output=c.3mf", "--scale", "12.5", "--preview=p.png", "--size", "640x480",
                        "--info", "--module", "m.kvp", "--up", "y", "--strict"},
                       line, error))
      << error;
  EXPECT_EQ(line.settingsFile, std::filesystem::path("wheel.ini"));
  ASSERT_EQ(line.sets.size(), 2u);
  EXPECT_EQ(line.sets[1], (std::pair<std::string, std::string>{"Type", "3"}));
  ASSERT_EQ(line.outputs.size(), 3u);
  EXPECT_EQ(line.outputs[1], std::filesystem::path("b.glb"));
  EXPECT_EQ(line.tipRadiusMillimetres, 12.5);
  EXPECT_EQ(line.preview, std::filesystem::path("p.png"));
  EXPECT_EQ(line.previewWidth, 640);
  EXPECT_EQ(line.previewHeight, 480);
  EXPECT_TRUE(line.info);
  EXPECT_EQ(line.module, std::filesystem::path("m.kvp"));
  EXPECT_TRUE(line.yUp);
  EXPECT_TRUE(line.strict);
}

TEST(CommandLine, DoubleDashEndsOptionsAndEmptyValuesAreKept) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--set", "Depth=", "--", "-odd.ini"}, line, error)) << error;
  EXPECT_EQ(line.settingsFile, std::filesystem::path("-odd.ini"));
  EXPECT_EQ(line.sets[0].second, "");
}

TEST(CommandLine, RejectsMalformedArguments) {
  const struct {
    std::vector<std::string> arguments;
    const char* mention;  // a word the one-line error must contain
  } cases[] = {
      {{"--set", "Count"}, "--set"},
      {{"--set", "=5"}, "--set"},
      {{"--set", "Co unt=5"}, "--set"},
      {{"--set"}, "needs a value"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "-3"}, "--scale"},
      {{"--scale", "5mm"}, "--scale"},
      {{"--scale", "inf"}, "--scale"},
      {{"--size", "800"}, "--size"},
      {{"--size", "0x600"}, "--size"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--size", "99999x10"}, "--size"},
      {{"--colour", "red"}, "unknown option"},
      {{"-x"}, "unknown option"},
      {{"--info=yes"}, "takes no value"},
      {{"--strict=1"}, "takes no value"},
      {{"--up", "x"}, "--up"},
      {{"--up", "Z"}, "--up"},
      {{"a.ini", "b.ini"}, "more than one"},
      {{"-o", ""}, "file name"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    CommandLine line;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.arguments, line, error));
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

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
}  // namespace torvik::cli
