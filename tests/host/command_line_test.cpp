// SPDX-License-Identifier: MIT
// The command line the host reads.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "facts/option_rules.h"
#include "facts/shape_names.h"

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
      {{"--scale", "0x"}, "--scale"},
      {{"--width", "0"}, "--width"},
      {{"--width", ""}, "--width"},
      {{"--mate", "1.5"}, "--mate"},
      {{"--mate", ""}, "--mate"},
      {{"--mate", "1e300"}, "--mate"},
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

// --scale, --width and --mate read a number as a link of the page does: blanks around
// it, a sign, an exponent, or a hexadecimal, octal or binary integer.
TEST(CommandLine, ReadsTheNumbersOfItsOptionsAsThePageDoes) {
  const struct {
    std::vector<std::string> arguments;
    double tipRadius;
    double width;
    int64_t mate;
  } cases[] = {
      {{"--scale", " 40 ", "--width", "+2.5e1", "--mate", "12"}, 40, 25, 12},
      {{"--scale=0x32", "--width", ".5", "--mate", "0b1100"}, 50, 0.5, 12},
      {{"--scale", "\t1e1\n", "--mate", "2.4e1"}, 10, 0, 24},
      {{"--mate", "-4"}, 50, 0, -4},  // its range is the mate's to judge
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.arguments, line, error)) << error;
    EXPECT_EQ(line.tipRadiusMillimetres, c.tipRadius);
    EXPECT_EQ(line.widthMillimetres, c.width);
    EXPECT_EQ(line.mateCount, c.mate);
  }
}

// The help's Type entry names the shapes as every other host does, in Type order,
// across however many lines it wraps to.
TEST(CommandLine, HelpNamesTheShapesAsEveryHostDoes) {
  const std::string help = HelpText();
  const std::size_t entry = help.find("  Type        ");
  ASSERT_NE(entry, std::string::npos);
  std::string listed;
  for (std::size_t k = entry + 14; k < help.size() && help.compare(k, 8, "default ") != 0; ++k) {
    const char c = help[k];
    if (c == ' ' || c == '\n') {
      if (!listed.empty() && listed.back() != ' ') listed += ' ';
    } else {
      listed += c;
    }
  }
  std::string expected;
  for (std::size_t type = 0; type < facts::kShapeNames.size(); ++type) {
    expected += std::to_string(type) + " " + std::string(facts::kShapeNames[type]) +
                (type + 1 < facts::kShapeNames.size() ? ", " : "; ");
  }
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace torvik::cli

namespace torvik::cli {
namespace {

// What each command makes, as main's CommandUses says, for the rows below.
constexpr uint32_t kStl = facts::kUpFile;
constexpr uint32_t kGlb = facts::kGlbFile;
constexpr uint32_t kSvg = facts::kOutlineFile;

TEST(CommandLine, WarnsOnceOfEachOptionGivenTwiceOrToNoEffect) {
  struct WarningCase {
    std::vector<std::string> arguments;
    uint32_t uses;
    std::vector<std::string> warnings;
  };
  const WarningCase cases[] = {
      {{"-o", "a.stl", "-o", "b.stl", "--set", "Count=8", "--set", "Type=3"}, kStl, {}},
      {{"--mate", "12", "--mate", "16", "--mate=14"},
       kStl | facts::kMate,
       {"--mate is given 3 times: the last, 14, is used"}},
      {{"--width", "3", "--width", "4", "--info", "--info"},
       kStl | facts::kWidth | facts::kInfo,
       {"--width is given 2 times: the last, 4, is used",
        "--info is given 2 times: once does the same"}},
      {{"--annotate"},
       kStl,
       {"--annotate does nothing here: it acts only with an .svg or .dxf output"}},
      {{"--annotate"}, kSvg, {}},
      {{"--mate-layout", "print"},
       kStl,
       {"--mate-layout does nothing here: it acts only with --mate and an .stl, .obj, .ply, .3mf, "
        ".svg or .dxf output or --preview"}},
      {{"--mate-layout", "print", "--mate", "12"},
       kGlb | facts::kMate,
       {"--mate-layout does nothing here: it acts only with --mate and an .stl, .obj, .ply, .3mf, "
        ".svg or .dxf output or --preview"}},
      {{"--mate-layout", "print", "--mate", "12"}, kSvg | facts::kMate, {}},
      {{"--up", "y"},
       kGlb,
       {"--up does nothing here: it acts only with an .stl, .obj or .ply output or --info"}},
      {{"--up", "y"}, kGlb | facts::kInfo, {}},
      {{"--size", "10x10"}, kStl, {"--size does nothing here: it acts only with --preview"}},
      {{"--strict"},
       kStl,
       {"--strict does nothing here: it acts only with a settings file or --set"}},
      {{"--width", "3"},
       kSvg | facts::kWidth,
       {"--width does nothing here: it acts only with an .stl, .obj, .ply, .glb or .3mf output, "
        "--preview or --info"}},
      {{"--scale", "3"},
       facts::kPreview,
       {"--scale does nothing here: it acts only with a mesh or outline output, --info, or "
        "--preview with --width"}},
      {{"--scale", "3", "--width", "2"}, facts::kPreview | facts::kWidth, {}},
      // Given twice and to no effect: both, once each.
      {{"--annotate", "--annotate"},
       kGlb,
       {"--annotate is given 2 times: once does the same",
        "--annotate does nothing here: it acts only with an .svg or .dxf output"}},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.arguments, line, error)) << error;
    EXPECT_EQ(OptionWarnings(line, c.uses), c.warnings);
  }
}

TEST(CommandLine, AMateBeyondEveryRangeIsTooLargeOrTooSmall) {
  const std::pair<std::string, std::string> cases[] = {
      {"99999999999999999999",
       "--mate 99999999999999999999 is too large: a mate has from 1 to 32 teeth"},
      {"-99999999999999999999",
       "--mate -99999999999999999999 is too small: a mate has from 1 to 32 teeth"},
      {std::string(400, '9'),
       "--mate " + std::string(400, '9') + " is too large: a mate has from 1 to 32 teeth"},
      {"1e30", "--mate 1e30 is too large: a mate has from 1 to 32 teeth"},
      {"12.5", "malformed --mate 12.5: expected a whole number of teeth"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    CommandLine line;
    std::string error;
    EXPECT_FALSE(ParseCommandLine({"--mate", text}, line, error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace torvik::cli
