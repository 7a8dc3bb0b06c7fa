// SPDX-License-Identifier: MIT
// The numbers of the hosts' own options (--scale, --width, --mate; the page's TipRadius,
// Width and Mate) on their own: the grammar, its rounding at the ends of the doubles,
// and each option's range.
#include "facts/part_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace torvik::facts {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Bitwise, so that -0.0 is not 0.0.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct NumberCase {
  std::string text;
  double number;  // kNone: no number
};

TEST(PartValues, ReadsTheNumberGrammar) {
  const NumberCase cases[] = {
      // Decimal, signed, with a fraction or an exponent.
      {"50", 50},
      {"+50", 50},
      {"-2.5", -2.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"25e-1", 2.5},
      {"-0", 0},  // as +0
      {"0.1", 0.1},
      // Hexadecimal, octal and binary integers, unsigned.
      {"0x32", 50},
      {"0X1f", 31},
      {"0o17", 15},
      {"0b101", 5},
      {"0x", kNone},
      {"-0x32", kNone},
      {"+0x32", kNone},
      {"0x1g", kNone},
      {"0o8", kNone},
      {"0b2", kNone},
      // Blanks around the number, ASCII and Unicode's; none inside it.
      {" 50 ", 50},
      {"\t\n\v\f\r50\r\n", 50},
      {"\xC2\xA0"
       "50\xE3\x80\x80",
       50},
      {"\xEF\xBB\xBF"
       "50\xE2\x80\xA8",
       50},
      {"5 0", kNone},
      {"- 5", kNone},
      {std::string("50\0", 3), kNone},
      {"\xC2"
       "50",
       kNone},
      // Not numbers.
      {"", kNone},
      {"  ", kNone},
      {".", kNone},
      {"e5", kNone},
      {"1e", kNone},
      {"1e+", kNone},
      {"1_000", kNone},
      {"1,5", kNone},
      {"Infinity", kNone},
      {"inf", kNone},
      {"nan", kNone},
      {"50mm", kNone},
      // The ends of the doubles: the largest and the nearest one below 2^1024 round to
      // it, beyond is none; the smallest subnormal, and below half of it 0.
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1.7976931348623158e308", std::numeric_limits<double>::max()},
      {"1.8e308", kNone},
      {"1e99999999999999999999", kNone},
      {"5e-324", std::numeric_limits<double>::denorm_min()},
      {"2e-324", 0},
      {"-1e-400", 0},
      {"1e-99999999999999999999", 0},
      {"0e99999999999999999999", 0},
      {"0." + std::string(400, '0') + "1e400", 0.1},
      // Binary digits beyond a double's 53 round half to even, and every bit counts.
      {"0x20000000000001", 9007199254740992.0},  // 2^53 + 1: the tie goes to even
      {"0x20000000000003", 9007199254740996.0},  // 2^53 + 3: to even, up
      {"0x200000000000010000000001", 9007199254740994.0 * 0x1p40},  // past half by the last bit
      {"0x" + std::string(300, 'f'), kNone},
      {"0x" + std::string(200, '0') + "10", 16},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    const std::optional<double> read = ReadOptionNumber(c.text);
    if (std::isnan(c.number)) {
      EXPECT_FALSE(read.has_value()) << *read;
    } else {
      ASSERT_TRUE(read.has_value());
      EXPECT_TRUE(SameDouble(*read, c.number)) << *read;
    }
  }
}

TEST(PartValues, EachOptionKeepsItsRange) {
  // --scale and --width: positive millimetres.
  EXPECT_EQ(ReadMillimetres(" 0x32 "), 50.0);
  for (const char* text : {"0", "-0", "-1", "1e-400", "", "1e999"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadMillimetres(text).has_value());
  }
  // --mate: a whole number of either sign (the mate judges it), up to 2^53.
  EXPECT_EQ(ReadTeeth("24"), 24);
  EXPECT_EQ(ReadTeeth("2.4e1"), 24);
  EXPECT_EQ(ReadTeeth("-4"), -4);
  EXPECT_EQ(ReadTeeth("0"), 0);
  EXPECT_EQ(ReadTeeth("9007199254740992"), int64_t{1} << 53);
  EXPECT_EQ(ReadTeeth("-9007199254740992"), -(int64_t{1} << 53));
  for (const char* text : {"1.5", "9007199254740994", "1e300", "", "twelve"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadTeeth(text).has_value());
  }
}

struct FieldCase {
  const char* name;
  std::string text;
  double value;  // kNone: not read
};

TEST(PartValues, ThePagesFieldsReadBlankAndZeroAsNone) {
  const FieldCase cases[] = {
      {"TipRadius", "40", 40},
      {"tipradius", "0x28", 40},
      {"TipRadius", "", kNone},
      {"TipRadius", "0", kNone},
      {"Width", "", 0},
      {"Width", "  ", 0},
      {"Width", "0", 0},
      {"Width", "-0", 0},
      {"Width", "1e-400", 0},
      {"Width", "30", 30},
      {"Width", "-2", kNone},
      {"MATE", "", 0},
      {"Mate", "12", 12},
      {"Mate", "12.0", 12},
      {"Mate", "-0", 0},
      {"Mate", "2147483647", 2147483647},
      {"Mate", "2147483648", kNone},
      {"Mate", "-1", kNone},
      {"Mate", "2.5", kNone},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=\"" + c.text + "\"");
    const PageField* field = FindPageField(c.name);
    ASSERT_NE(field, nullptr);
    const std::optional<double> read = field->read(c.text);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(read.has_value()) << *read;
    } else {
      ASSERT_TRUE(read.has_value());
      EXPECT_TRUE(SameDouble(*read, c.value)) << *read;
    }
  }
  EXPECT_EQ(FindPageField("Count"), nullptr);
  EXPECT_EQ(FindPageField("Widths"), nullptr);
}

}  // namespace
}  // namespace torvik::facts
