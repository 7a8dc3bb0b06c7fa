// SPDX-License-Identifier: MIT
// The facts a host tells its user: each value text checked by the module's own
// rules (what is read, why a text is not, what the module uses instead), and the
// reasons for an empty, open or unwritable surface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "facts/info_facts.h"
#include "facts/surface_facts.h"
#include "facts/value_checks.h"

namespace torvik::facts {
namespace {

SettingValues One(std::size_t key, std::string text) {
  SettingValues values;
  values[key] = std::move(text);
  return values;
}

TEST(ValueChecks, NameEveryTextTheModuleDoesNotReadAndWhy) {
  struct Row {
    std::size_t key;
    const char* text;
    char16_t separator;
    bool read;
    const char* used;  // the value the module holds afterwards
    const char* why;   // words the reason must hold; "" when read
  } rows[] = {
      // Read as written, the module's own spellings included.
      {kCountKey, "12", u'.', true, "12", ""},
      {kCountKey, "  12", u'.', true, "12", ""},
      {kCountKey, "$1F", u'.', true, "31", ""},
      {kCountKey, "-0x10", u'.', true, "-16", ""},
      {kAspectRateKey, "01", u'.', true, "1", ""},
      {kDepthKey, "2.5E1", u'.', true, "25", ""},
      {kDepthKey, "20,5", u',', true, "20.5", ""},
      {kDepthKey, ".", u'.', true, "0", ""},
      {kDepthKey, "-1e300", u'.', true, "-1e+300", ""},
      {kCrystalKey, "-1", u'.', true, "1", ""},
      // Integers the rule rejects.
      {kCountKey, "abc", u'.', false, "32", "not an integer"},
      {kCountKey, "", u'.', false, "32", "empty"},
      {kTypeKey, "1.5", u'.', false, "0", "no decimal point"},
      {kTypeKey, "1,5", u',', false, "0", "no decimal point"},
      {kCountKey, "1e3", u'.', false, "32", "no decimal point or exponent"},
      {kTypeKey, "3 ; comment", u'.', false, "0", "no comments"},
      {kCountKey, "2147483648", u'.', false, "32", "outside the integer range"},
      {kCountKey, "-2147483649", u'.', false, "32", "outside the integer range"},
      {kCountKey, "$100000000", u'.', false, "32", "wider than 32 bits"},
      {kCountKey, "1 2", u'.', false, "32", "blanks inside"},
      {kCountKey, "0x", u'.', false, "32", "not an integer"},
      {kCrystalKey, "true", u'.', false, "0", "not a word"},
      // Decimals the rule rejects.
      {kDepthKey, "1,5", u'.', false, "20.0", "',' is not the decimal separator"},
      {kDepthKey, "12.5", u',', false, "20.0", "'.' is not the decimal separator"},
      {kDepthKey, "1e400", u'.', false, "20.0", "too large"},
      {kDepthKey, "-", u'.', false, "20.0", "not a decimal number"},
      {kDepthKey, "1,000.5", u'.', false, "20.0", "not a decimal number"},
      {kDepthKey, "5 ;deep", u'.', false, "20.0", "no comments"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(kSettingKeys[row.key]) + "=" + row.text);
    const SettingsReading reading = ReadSettings(One(row.key, row.text), row.separator);
    ASSERT_EQ(reading.checks.size(), 1u);
    const ValueCheck& check = reading.checks[0];
    EXPECT_EQ(check.read, row.read);
    EXPECT_EQ(check.used, row.used);
    EXPECT_NE(check.why.find(row.why), std::string::npos) << check.why;
    if (row.read) {
      EXPECT_EQ(check.why, "");
    }
    const std::vector<std::string> warnings = ValueWarnings(reading);
    ASSERT_EQ(warnings.size(), row.read ? 0u : 1u);
    if (!row.read) {
      EXPECT_EQ(warnings[0], std::string(kSettingKeys[row.key]) + ": the text \"" + row.text +
                                 "\" is not read (" + check.why +
                                 "); the module uses its default " + row.used);
    }
  }
}

TEST(ValueChecks, TheSettingsAreWhatTheModuleHolds) {
  SettingValues sent;
  sent[kAspectRateKey] = "1";
  sent[kTypeKey] = "x4";
  sent[kCountKey] = "twelve";
  sent[kDepthKey] = "12,5";
  sent[kBigHoleKey] = "yes";
  const SettingsReading fresh = ReadSettings(sent, u',');
  EXPECT_EQ(fresh.settings.aspectRate, 1);
  EXPECT_EQ(fresh.settings.type, 4);
  EXPECT_EQ(fresh.settings.count, 32);
  EXPECT_EQ(fresh.settings.depth, 12.5);
  EXPECT_FALSE(fresh.settings.crystal);
  EXPECT_FALSE(fresh.settings.bigHole);
  // A module that has been called before keeps BigHole where the text is not read.
  EXPECT_TRUE(ReadSettings(sent, u',', true).settings.bigHole);
  EXPECT_EQ(ReadSettings(sent, u',', true).checks.back().used, "1");
}

TEST(ValueChecks, ALongTextIsReadAsTheModuleReadsItsFirst2047Units) {
  const std::string cut = std::string(2046, ' ') + "7abc";  // the letters lie past the cut
  const SettingsReading reading = ReadSettings(One(kCountKey, cut), u'.');
  EXPECT_TRUE(reading.checks[0].read);
  EXPECT_EQ(reading.settings.count, 7);
  EXPECT_FALSE(ReadSettings(One(kCountKey, std::string(2045, ' ') + "7abc"), u'.').checks[0].read);
}

TEST(InfoFacts, MarkDefaultsAndTextsNotRead) {
  SettingValues sent;
  sent[kCountKey] = "abc";
  sent[kTypeKey] = "3";
  const std::vector<SettingLine> lines = SettingLines(sent, ReadSettings(sent, u'.'));
  ASSERT_EQ(lines.size(), kSettingCount);
  EXPECT_EQ(lines[kTypeKey].note, "");
  EXPECT_EQ(lines[kCountKey].value, "abc");
  EXPECT_EQ(lines[kCountKey].note, "default (text not read), the module uses 32");
  EXPECT_EQ(lines[kDepthKey].value, "20.0");
  EXPECT_EQ(lines[kDepthKey].note, "default");
  EXPECT_EQ(lines[kBigHoleKey].note, "default (a freshly loaded module starts with 0)");
}

ModuleSettings Settings(int32_t aspectRate, int32_t type, int32_t count, double depth = 20,
                        bool crystal = false, bool bigHole = false) {
  return {aspectRate, type, count, depth, crystal, bigHole};
}

TEST(SurfaceFacts, TheClosingLimitsOfEachGrid) {
  struct Row {
    int32_t aspectRate;
    bool crystal;
    int32_t count;
    int32_t closingTeeth;
    bool closes;
  } rows[] = {
      {1, false, 32, 32, true},  {1, false, 33, 32, false},        {0, false, 16, 16, true},
      {0, false, 17, 16, false}, {1, true, 16, 16, true},          {1, true, 17, 16, false},
      {0, true, 8, 8, true},     {0, true, 9, 8, false},           {0, false, 0, 16, false},
      {0, false, -3, 16, false}, {0, false, 1073741825, 16, true},  // 4 x Count wraps to 4
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "AspectRate " << row.aspectRate << " Crystal " << row.crystal
                                    << " Count " << row.count);
    const GridShape shape = ShapeOfGrid(Settings(row.aspectRate, 0, row.count, 20, row.crystal));
    EXPECT_EQ(shape.closingTeeth, row.closingTeeth);
    EXPECT_EQ(shape.closes, row.closes);
  }
}

TEST(SurfaceFacts, SayWhyASurfaceIsOpenAndHowToCloseIt) {
  const SurfaceSummary open{896, false, 20, 0};
  struct Row {
    ModuleSettings settings;
    const char* advice;
  } rows[] = {
      {Settings(0, 0, 32),
       "the wheel is open: its 65 rows cover 50% of a turn; Count 32 needs the 129-row grid: "
       "AspectRate=1, or at most 16 teeth"},
      {Settings(1, 4, 40),
       "the wheel is open: its 129 rows cover 80% of a turn; Count 40 is more teeth than the "
       "129-row grid closes: at most 32 teeth"},
      {Settings(0, 3, 16, 20, true),
       "the wheel is open: its 65 rows cover 50% of a turn; Count 16 is more teeth than the "
       "65-row grid with Crystal closes: AspectRate=1, or Crystal=0, or at most 8 teeth"},
      {Settings(0, 0, 24, 20, true),
       "the wheel is open: its 65 rows cover 33.3% of a turn; Count 24 is more teeth than the "
       "65-row grid with Crystal closes: AspectRate=1 and Crystal=0, or at most 8 teeth"},
      {Settings(0, 0, 16, 130),
       "the wheel is open: Depth 130 puts the tooth roots on the axis, where the surface "
       "pinches: a Depth below 126.0078125"},
      {Settings(1, 3, 2),
       "the wheel is open: with 2 teeth the surface folds onto itself: BigHole=1, or at least 3 "
       "teeth"},
      {Settings(0, 1, 2),
       "the wheel is open: with 2 teeth the surface folds onto itself: at "
       "least 3 teeth"},
      // Every cause at once, so that curing one does not reveal the next.
      {Settings(0, 0, 32, 1e308),
       "the wheel is open: its 65 rows cover 50% of a turn; Count 32 needs the 129-row grid: "
       "AspectRate=1, or at most 16 teeth; Depth 1e+308 puts the tooth roots on the axis, where "
       "the surface pinches: a Depth below 126.0078125"},
      // No known cause: the edges as they are.
      {Settings(1, 0, 16),
       "the surface is open: 20 edges belong to one face and 0 to more than two"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.advice);
    EXPECT_EQ(OpenSurfaceAdvice(row.settings, open).value_or("(none)"), row.advice);
  }
  EXPECT_FALSE(OpenSurfaceAdvice(Settings(1, 0, 32), {896, true, 0, 0}));
  EXPECT_FALSE(OpenSurfaceAdvice(Settings(0, 0, 0), {0, false, 0, 0}));
}

TEST(SurfaceFacts, SayWhyASurfaceIsEmpty) {
  const SurfaceSummary empty{0, false, 0, 0};
  EXPECT_EQ(EmptySurfaceReason(Settings(0, 0, 0), empty),
            "the surface is empty: Count 0 makes no teeth (Count must be 1 or more)");
  EXPECT_EQ(EmptySurfaceReason(Settings(0, 8, 16), empty),
            "the surface is empty: Type 8 is no profile (the Types are 0 to 7)");
  EXPECT_EQ(EmptySurfaceReason(Settings(0, 9, 1073741824), empty),
            "the surface is empty: Count 1073741824 makes 4 x Count wrap to 0 rows per turn (at "
            "most 16 teeth close the wheel); Type 9 is no profile (the Types are 0 to 7)");
  EXPECT_FALSE(EmptySurfaceReason(Settings(0, 0, 16), {10, true, 0, 0}));
}

TEST(SurfaceFacts, AGridThatNoFloatHoldsIsNamedWithItsCause) {
  const double infinity = std::numeric_limits<double>::infinity();
  GridSummary finite;
  AddPoint(finite, 0.9921875, -0.5, 1.0);
  GridSummary infinite = finite;
  AddPoint(infinite, infinity, 0, 0);
  GridSummary nan = finite;
  AddPoint(nan, std::nan(""), infinity, 0);
  GridSummary deep;
  AddPoint(deep, 1e298, 0, 0);
  EXPECT_EQ(nan.nanPoints, 1);
  EXPECT_EQ(infinite.infinitePoints, 1);
  EXPECT_EQ(finite.farthest, 1.0);

  EXPECT_FALSE(GridProblem(Settings(0, 0, 16), finite, 50));
  EXPECT_FALSE(GridProblem(Settings(0, 0, 16), finite, 3.3e38));  // tips just inside a float
  EXPECT_EQ(GridProblem(Settings(0, 0, 16, -1e300), infinite, 50),
            "the grid has infinite points: Depth -1e+300 is too deep");
  EXPECT_EQ(GridProblem(Settings(0, 0, 16), nan, 50), "the grid has NaN points");
  EXPECT_EQ(GridProblem(Settings(0, 0, 16, -1e300), deep, 50),
            "the grid does not fit single-precision floats: its farthest point lies 5.04e+299 "
            "mm out, and floats end near 3.4e+38: Depth -1e+300 is too deep");
  EXPECT_EQ(GridProblem(Settings(0, 0, 16), finite, 1e39),
            "the grid does not fit single-precision floats: its farthest point lies 1.01e+39 mm "
            "out, and floats end near 3.4e+38: the tip radius of 1e+39 mm is too large");
}

}  // namespace
}  // namespace torvik::facts
