// SPDX-License-Identifier: MIT
#include "settings/value_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace torvik {
namespace {

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// The text for a trace line: ASCII as it is, any other unit as \uXXXX, long texts cut.
std::string Narrow(std::u16string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.size() > kShown && i == kShown / 2) {
      out += "...(" + std::to_string(text.size()) + " units)...";
      i = text.size() - kShown / 2;
    }
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
  }
  return out;
}

// Decimal digits of a x m^n, by schoolbook multiplication.
std::string DigitsOfProduct(uint64_t a, unsigned m, int n) {
  std::string digits = std::to_string(a);  // most significant first
  for (int i = 0; i < n; ++i) {
    unsigned carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      const unsigned d = static_cast<unsigned>(*it - '0') * m + carry;
      *it = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    for (; carry != 0; carry /= 10)
      digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
  }
  return digits;
}

// digits x 10^power as d.ddd...e<p>, so that the written exponent stays small.
std::string Scientific(const std::string& digits, int power) {
  return digits.substr(0, 1) + "." + digits.substr(1) + "e" +
         std::to_string(power + static_cast<int>(digits.size()) - 1);
}

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// ---------------------------------------------------------------------------
// Integer rule

struct IntegerCase {
  std::u16string_view text;
  std::optional<int32_t> expected;
};

constexpr IntegerCase kIntegerCases[] = {
    // Decimal form, leading spaces and zeros, one sign.
    {u"0", 0},
    {u"-0", 0},
    {u"12", 12},
    {u"   12", 12},
    {u"01", 1},
    {u"+1", 1},
    {u"-3", -3},
    {u"  -000042", -42},
    {u"999999999", 999999999},
    {u"1000000000", 1000000000},
    {u"0000000000000000001", 1},
    // The int32 limits in decimal, and one beyond each.
    {u"2147483647", kInt32Max},
    {u"+00000000002147483647", kInt32Max},
    {u"2147483648", std::nullopt},
    {u"-2147483648", kInt32Min},
    {u"-2147483649", std::nullopt},
    {u"4294967296", std::nullopt},
    {u"4294967297", std::nullopt},  // wraps to 1 if overflow is checked after the fact
    {u"99999999999999999999", std::nullopt},
    // Every hexadecimal prefix.
    {u"$1F", 31},
    {u"0x1F", 31},
    {u"0X1F", 31},
    {u"x1F", 31},
    {u"X1f", 31},
    {u"+$1F", 31},
    {u"$7F", 127},
    {u"0x7F", 127},
    {u"x10", 16},
    {u"0xabcdef", 0xABCDEF},
    {u"  $0", 0},
    // Hexadecimal: a 32-bit pattern in two's complement, negated modulo 2^32.
    {u"$7FFFFFFF", kInt32Max},
    {u"$80000000", kInt32Min},
    {u"$FFFFFFFF", -1},
    {u"$ffffffff", -1},
    {u"-$10", -16},
    {u"-0x10", -16},
    {u"-$FFFFFFFF", 1},
    {u"-$80000000", kInt32Min},
    {u"-$7FFFFFFF", -kInt32Max},
    // Leading zeros do not widen the pattern; a ninth significant digit does.
    {u"$000000001", 1},
    {u"0x00000000FFFFFFFF", -1},
    {u"$100000000", std::nullopt},
    {u"-$100000000", std::nullopt},
    {u"$FFFFFFFFF", std::nullopt},
    // Nothing to read.
    {u"", std::nullopt},
    {u"   ", std::nullopt},
    {u"-", std::nullopt},
    {u"+", std::nullopt},
    {u"0x", std::nullopt},
    {u"$", std::nullopt},
    {u"x", std::nullopt},
    {u"-$", std::nullopt},
    // Anything after the digits, or in their place.
    {u"abc", std::nullopt},
    {u"12.0", std::nullopt},
    {u"1.0", std::nullopt},
    {u"1e3", std::nullopt},
    {u"12 ", std::nullopt},
    {u"1 2", std::nullopt},
    {u"12a", std::nullopt},
    {u"0x1G", std::nullopt},
    {u"$G", std::nullopt},
    {u"0x 1", std::nullopt},
    {u"00x1", std::nullopt},
    {u"0b1", std::nullopt},
    {u"$-1", std::nullopt},
    {u"- 1", std::nullopt},
    {u"+-1", std::nullopt},
    {u"--1", std::nullopt},
    // Only U+0020 is a space; only ASCII digits are digits.
    {u"\t1", std::nullopt},
    {u"\u00A01", std::nullopt},
    {u"\uFF11", std::nullopt},  // fullwidth one
    {u"\u0661", std::nullopt},  // Arabic-Indic one
    {u"\u01F1", std::nullopt},  // a unit whose low byte is '1'
    {std::u16string_view(u"1\0", 2), std::nullopt},
};

TEST(ReadInteger, FollowsTheIntegerGrammar) {
  for (const IntegerCase& c : kIntegerCases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(ReadInteger(c.text), c.expected);
  }
}

struct FlagCase {
  std::u16string_view text;
  bool current;
  bool expected;
};

constexpr FlagCase kFlagCases[] = {
    // Any integer but zero is true.
    {u"1", false, true},
    {u"2", false, true},
    {u"-1", false, true},
    {u"$10", false, true},
    {u"$80000000", false, true},
    {u"0", true, false},
    {u"0x0", true, false},
    {u"-0", true, false},
    // Words and rejected texts keep the current value, whichever it is.
    {u"true", false, false},
    {u"true", true, true},
    {u"false", true, true},
    {u"yes", false, false},
    {u"on", true, true},
    {u"", true, true},
    {u"", false, false},
    {u"1 ", false, false},
    {u"$100000000", true, true},
};

TEST(ReadFlag, IsTheIntegerRuleWithTheCurrentValueAsDefault) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(Narrow(c.text) + (c.current ? " (was true)" : " (was false)"));
    EXPECT_EQ(ReadFlag(c.text, c.current), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Decimal rule

// Compares bit patterns, so that the sign of a zero counts.
void ExpectDecimal(std::u16string_view text, char16_t separator, std::optional<double> expected) {
  const std::optional<double> actual = ReadDecimal(text, separator);
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (expected) {
    EXPECT_EQ(Bits(*actual), Bits(*expected)) << *actual << " vs " << *expected;
  }
}

struct DecimalCase {
  std::u16string_view text;
  std::optional<double> expected;
};

constexpr DecimalCase kPointCases[] = {
    // Plain forms.
    {u"20.5", 20.5},
    {u"-3", -3.0},
    {u"+7", 7.0},
    {u"1.", 1.0},
    {u".5", 0.5},
    {u"  1.5  ", 1.5},
    {u"007.250", 7.25},
    // Whole numbers: up to 15 significant digits exact, longer ones rounded.
    {u"20", 20.0},
    {u"000000000000000000123", 123.0},
    {u"999999999999999", 999999999999999.0},
    {u"-999999999999999", -999999999999999.0},
    {u"9999999999999999", 1e16},
    {u"9007199254740993", 9007199254740992.0},
    {u"9007199254740995", 9007199254740996.0},
    // Exponents: either mark, optional sign, digits optional.
    {u"2.5E1", 25.0},
    {u"25e0", 25.0},
    {u"250e-1", 25.0},
    {u"1e3", 1000.0},
    {u"1E+3", 1000.0},
    {u"1.5e", 1.5},
    {u"1.5e+", 1.5},
    {u"1.5E-", 1.5},
    {u"1.5e 3", std::nullopt},
    // No digits at all: zero, signed.
    {u".", 0.0},
    {u"E", 0.0},
    {u"e5", 0.0},
    {u".e", 0.0},
    {u"-.", -0.0},
    {u"-E", -0.0},
    {u"-0", -0.0},
    {u"- ", -0.0},  // the sign has something after it, and blanks may trail
    {u"  -0.000e-7  ", -0.0},
    // A zero whole number is zero whatever the power.
    {u"0e99999999999999999999", 0.0},
    {u"-0.0e400", -0.0},
    // Out of range: too large is rejected, too small is a signed zero.
    {u"1e400", std::nullopt},
    {u"-1e400", std::nullopt},
    {u"1e-400", 0.0},
    {u"-1e-400", -0.0},
    // Nothing to read.
    {u"", std::nullopt},
    {u"    ", std::nullopt},
    {u"-", std::nullopt},
    {u"+", std::nullopt},
    {u"   -", std::nullopt},
    // Unexpected characters.
    {u"1,000.5", std::nullopt},
    {u"20,5", std::nullopt},
    {u"1..5", std::nullopt},
    {u"1.5.", std::nullopt},
    {u"1 e3", std::nullopt},
    {u"1.5 x", std::nullopt},
    {u"--1", std::nullopt},
    {u"+-1", std::nullopt},
    {u"- 1", std::nullopt},
    {u"1e+-1", std::nullopt},
    {u"1e3.2", std::nullopt},
    {u"1ee3", std::nullopt},
    {u"0x10", std::nullopt},
    {u"$10", std::nullopt},
    {u"inf", std::nullopt},
    {u"nan", std::nullopt},
    {u"abc", std::nullopt},
    {u"\t1", std::nullopt},
    {u"1\t", std::nullopt},
    {u"\uFF11", std::nullopt},
    {u"1\u2024"
     "5",
     std::nullopt},  // one dot leader, not a full stop
    {std::u16string_view(u"1\0", 2), std::nullopt},
};

TEST(ReadDecimal, FollowsTheDecimalGrammarWithAPoint) {
  for (const DecimalCase& c : kPointCases) {
    SCOPED_TRACE(Narrow(c.text));
    ExpectDecimal(c.text, u'.', c.expected);
  }
}

constexpr DecimalCase kCommaCases[] = {
    {u"20,5", 20.5},
    {u"-,5", -0.5},
    {u",", 0.0},
    {u"1,5e1", 15.0},
    {u"7", 7.0},
    // The point is an ordinary character then.
    {u"20.5", std::nullopt},
    {u".", std::nullopt},
    {u"1,000.5", std::nullopt},
    {u"1.000,5", std::nullopt},
    {u"1,,5", std::nullopt},
};

TEST(ReadDecimal, AcceptsOnlyTheGivenSeparator) {
  for (const DecimalCase& c : kCommaCases) {
    SCOPED_TRACE(Narrow(c.text));
    ExpectDecimal(c.text, u',', c.expected);
  }
}

constexpr DecimalCase kCorrectlyRoundedCases[] = {
    // Short texts whose product is not exact.
    {u"0.1", 0x1.999999999999ap-4},
    {u"0.3", 0x1.3333333333333p-2},
    {u"1.7", 0x1.b333333333333p+0},
    {u"3.14159", 0x1.921f9f01b866ep+1},
    {u"123.456", 0x1.edd2f1a9fbe77p+6},
    {u"1e23", 0x1.52d02c7e14af6p+76},
    {u"1e-10", 0x1.b7cdfd9d7bdbbp-34},
    {u"123456789012345678901234567890", 0x1.8ee90ff6c373ep+96},
    // Ties between two doubles go to the even one.
    {u"9007199254740993", 0x1p53},
    {u"9007199254740995", 0x1.0000000000002p53},
    {u"9007199254740993.0000000000000000000001", 0x1.0000000000001p53},
    // Around the smallest normal double.
    {u"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
    {u"2.2250738585072012e-308", 0x1p-1022},
    {u"2.2250738585072014e-308", 0x1p-1022},
    {u"7.0e-310", 0x0.080dbd0164b2dp-1022},
    // Around the smallest double: half of it, 2.4703282292062327208...e-324, goes to zero.
    {u"4.9e-324", 0x1p-1074},
    {u"-3e-324", -0x1p-1074},
    {u"2.4703282292062328e-324", 0x1p-1074},
    {u"2.4703282292062327e-324", 0.0},
    {u"-2e-324", -0.0},
    // Around the largest double: the midpoint to 2^1024 is 1.7976931348623158079...e308.
    {u"1.7976931348623157e308", DBL_MAX},
    {u"-1.7976931348623158e308", -DBL_MAX},
    {u"1.7976931348623159e308", std::nullopt},
};

TEST(ReadDecimal, RoundsCorrectlyOnHardCases) {
  for (const DecimalCase& c : kCorrectlyRoundedCases) {
    SCOPED_TRACE(Narrow(c.text));
    ExpectDecimal(c.text, u'.', c.expected);
  }
}

// A midpoint m x 2^k between two doubles, written out exactly, and the same text nudged
// by one unit far past its last digit either way: the exact text ties to even, the
// nudged ones go to their side. Subnormal midpoints have the longest expansions (over
// 750 digits), and the nudge sits past any prefix a converter might keep.
struct MidpointCase {
  const char* name;
  uint64_t odd;  // m, the midpoint's odd multiplier
  int power;     // k
  std::optional<double> below, tie, above;
};

const MidpointCase kMidpointCases[] = {
    {"1.5 x smallest", 3, -1075, 0x1p-1074, 0x1p-1073, 0x1p-1073},
    {"2.5 x smallest", 5, -1075, 0x1p-1073, 0x1p-1073, 0x1.8p-1073},
    {"just below the smallest normal", (uint64_t{1} << 53) - 1, -1075, 0x0.fffffffffffffp-1022,
     0x1p-1022, 0x1p-1022},
    {"above the largest", (uint64_t{1} << 54) - 1, 970, DBL_MAX, std::nullopt, std::nullopt},
    {"2^53 + 1", (uint64_t{1} << 53) + 1, 0, 0x1p53, 0x1p53, 0x1.0000000000001p53},
};

// The exact decimal text of m x 2^k, as digits and a power of ten.
struct ExactText {
  std::string digits;
  int power;
};

ExactText MidpointText(const MidpointCase& c) {
  if (c.power >= 0) return {DigitsOfProduct(c.odd, 2, c.power), 0};
  return {DigitsOfProduct(c.odd, 5, -c.power), c.power};  // m x 5^n x 10^-n
}

TEST(ReadDecimal, RoundsLongMidpointsByEveryDigit) {
  constexpr int kPadding = 900;
  for (const MidpointCase& c : kMidpointCases) {
    SCOPED_TRACE(c.name);
    const ExactText exact = MidpointText(c);
    ASSERT_NE(exact.digits.back(), '0');

    std::string below = exact.digits;
    --below.back();
    below += std::string(kPadding, '9');
    const std::string above = exact.digits + std::string(kPadding - 1, '0') + "1";

    SCOPED_TRACE(std::to_string(exact.digits.size()) + " digits");
    ExpectDecimal(Widen(Scientific(exact.digits, exact.power)), u'.', c.tie);
    ExpectDecimal(Widen(Scientific(below, exact.power - kPadding)), u'.', c.below);
    ExpectDecimal(Widen(Scientific(above, exact.power - kPadding)), u'.', c.above);
  }
}

TEST(ReadDecimal, ReadsLongTextsExactly) {
  struct LongCase {
    const char* name;
    std::string text;
    std::optional<double> expected;
  };
  const LongCase cases[] = {
      // 400 digits: a tie of 2^53 and 2^53 + 2, then just above it.
      {"400-digit tie", "9007199254740993." + std::string(384, '0'), 0x1p53},
      {"400-digit above the tie", "9007199254740993." + std::string(383, '0') + "1",
       0x1.0000000000001p53},
      // Digits alone beyond the range, brought back by the exponent.
      {"10^400 x 10^-400", "1" + std::string(400, '0') + "e-400", 1.0},
      {"leading zeros", std::string(2000, '0') + "1.5", 1.5},
      // Texts as long as a value can be.
      {"2047 digits", "1" + std::string(2046, '0'), std::nullopt},
      {"2047-unit fraction", "0." + std::string(2044, '0') + "1", 0.0},
      {"2047 units just below ten", "9." + std::string(2045, '9'), 10.0},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.text.size(), 2047u);
    ExpectDecimal(Widen(c.text), u'.', c.expected);
  }
}

// The written exponent is clamped to -1024..1024 before the fraction digits count.
TEST(ReadDecimal, ClampsTheWrittenExponentFirst) {
  const std::string tinyFraction = "0." + std::string(1029, '0') + "1";  // 1030 fraction digits
  const std::string bigWhole = "1" + std::string(720, '0');
  struct ClampCase {
    std::string text;
    std::optional<double> expected;
  };
  const ClampCase cases[] = {
      {"1e1024", std::nullopt},
      {"1e2000", std::nullopt},
      {"1e99999999999999999999999", std::nullopt},
      {"1e-2000", 0.0},
      {"-1e-99999999999999999999999", -0.0},
      // 10^(1024 - 1030), not 10^(2000 - 1030).
      {tinyFraction + "e1024", 1e-6},
      {tinyFraction + "e2000", 1e-6},
      {tinyFraction + "e99999999999999999999", 1e-6},
      // 10^(720 - 1024), not 10^(720 - 5000).
      {bigWhole + "e-1024", 1e-304},
      {bigWhole + "e-5000", 1e-304},
  };
  for (const ClampCase& c : cases) {
    const std::u16string text = Widen(c.text);
    SCOPED_TRACE(Narrow(text));
    ExpectDecimal(text, u'.', c.expected);
  }
}

}  // namespace
}  // namespace torvik
