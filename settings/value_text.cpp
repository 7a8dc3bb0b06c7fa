// SPDX-License-Identifier: MIT
#include "settings/value_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "common/float_mode_guard.h"
#include "settings/decimal_conversion.h"

namespace torvik {
namespace {

constexpr char16_t kSpace = u' ';
constexpr uint32_t kInt32MaxMagnitude = 2147483647u;  // +2^31 - 1
constexpr uint32_t kInt32MinMagnitude = 2147483648u;  // |-2^31|
constexpr uint32_t kHexPatternLimit = 0xFFFFFFFFu;    // any 32-bit pattern

// A written exponent counts as at most this far from zero, before the fraction digits
// are taken off it: "0.001e2000" is 10^1021, not 10^1997.
constexpr int kExponentLimit = 1024;

// Significant digits handed to the binary conversion. Every point halfway between
// two doubles is a decimal of at most 767 significant digits, so a text cut after
// more digits than that, with one non-zero digit standing in for a non-zero rest,
// rounds exactly as the whole text does.
constexpr int kKeptDigits = 800;

// Whole numbers of up to this many significant digits are below 2^53 and so doubles.
constexpr int kExactWholeDigits = 15;

// Beyond these powers of ten (of the leading digit) the value is out of the double
// range whatever its digits: the largest double is below 10^309, and half the smallest
// is above 10^-324.
constexpr int64_t kOverflowMagnitude = 309;
constexpr int64_t kUnderflowMagnitude = -325;

// Kept digits, a sticky digit, "e", a sign, the power (at most 4 digits) and a NUL.
constexpr std::size_t kConversionTextSize = kKeptDigits + 1 + 1 + 1 + 4 + 1;

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

int DigitValue(char16_t c, uint32_t base) {
  return base == 16 ? HexDigitValue(c) : (IsDecimalDigit(c) ? c - u'0' : -1);
}

std::size_t SkipSpaces(std::u16string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] == kSpace) ++pos;
  return pos;
}

// digits := digit{digit}, in `base` (10 or 16), making up the whole of `digits`.
// Yields their value when it is at most `limit`; leading zeros do not count.
std::optional<uint32_t> ReadMagnitude(std::u16string_view digits, uint32_t base, uint32_t limit) {
  if (digits.empty()) return std::nullopt;
  // Below 2^37 while it stays within the limit: one more digit cannot wrap it.
  uint64_t value = 0;
  for (char16_t c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

// Length of the hexadecimal prefix at the start of `rest`: "0x" | "0X" | "$" | "x" | "X",
// or 0 when there is none (a lone "0" is a decimal digit).
std::size_t HexPrefixLength(std::u16string_view rest) {
  if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) return 2;
  if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) return 1;
  return 0;
}

// The leading digits of a decimal text, cut to a bounded length. Leading zeros are
// not stored; past kKeptDigits only the count of further digits and whether any of
// them is non-zero are kept.
struct Significand {
  std::array<char, kKeptDigits> digits;
  int kept = 0;
  int64_t dropped = 0;
  bool droppedNonZero = false;
};

void AppendDigit(Significand& significand, char16_t c) {
  const char digit = static_cast<char>(c);
  if (significand.kept == 0 && digit == '0') return;
  if (significand.kept < kKeptDigits) {
    significand.digits[static_cast<std::size_t>(significand.kept++)] = digit;
  } else {
    ++significand.dropped;
    if (digit != '0') significand.droppedNonZero = true;
  }
}

// Writes `value` in decimal at `out`, returning the end.
char* WriteInt(char* out, int value) {
  std::array<char, 12> reversed;
  std::size_t n = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (value < 0) *out++ = '-';
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

// The double nearest to significand x 10^power (ties to even), with its sign; nullopt
// when that is beyond the largest double, signed zero when below half the smallest.
// Must run in round-to-nearest with exceptions masked.
std::optional<double> ToDouble(const Significand& significand, int64_t power, bool negative) {
  const double zero = negative ? -0.0 : 0.0;
  if (significand.kept == 0) return zero;

  std::array<char, kConversionTextSize> text;
  char* out = text.data();
  for (int i = 0; i < significand.kept; ++i) {
    *out++ = significand.digits[static_cast<std::size_t>(i)];
  }
  int64_t digitCount = significand.kept;
  power += significand.dropped;
  if (significand.droppedNonZero) {
    *out++ = '1';  // stands in for the rest: it cannot carry the value across a halfway point
    ++digitCount;
    --power;
  }
  const int64_t magnitudeExponent = digitCount - 1 + power;  // of the leading digit
  if (magnitudeExponent >= kOverflowMagnitude) return std::nullopt;
  if (magnitudeExponent <= kUnderflowMagnitude) return zero;
  *out++ = 'e';
  out = WriteInt(out, static_cast<int>(power));  // -1124 <= power <= 308
  *out = '\0';

  double magnitude = 0.0;
  const auto [end, error] = ScientificToDouble(text.data(), out, magnitude);
  if (error == std::errc::result_out_of_range) {
    // Said alike for both ends of the range: a value of at least 1 has overflowed.
    return magnitudeExponent >= 0 ? std::nullopt : std::optional<double>(zero);
  }
  if (error != std::errc{} || end != out) return std::nullopt;  // not reached: well formed
  return negative ? -magnitude : magnitude;
}

// exponent := [(E|e)[+|-]{digit}] starting at `pos`; digitless or absent is 0.
// Yields the written exponent clamped to -kExponentLimit..kExponentLimit and moves
// `pos` past it.
int ReadExponent(std::u16string_view text, std::size_t& pos) {
  if (pos == text.size() || (text[pos] != u'E' && text[pos] != u'e')) return 0;
  bool negative = false;
  if (++pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  int exponent = 0;
  for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos) {
    if (exponent <= kExponentLimit) exponent = exponent * 10 + (text[pos] - u'0');  // saturates
  }
  if (exponent > kExponentLimit) exponent = kExponentLimit;
  return negative ? -exponent : exponent;
}

}  // namespace

// [spaces][+|-]( ("0x"|"0X"|"$"|"x"|"X") hexdigit{hexdigit} | digit{digit} ), nothing after.
std::optional<int32_t> ReadInteger(std::u16string_view text) {
  // The usual text, decimal digits and nothing else: no spaces, sign or prefix to look for.
  if (!text.empty() && std::all_of(text.begin(), text.end(), IsDecimalDigit)) {
    const auto magnitude = ReadMagnitude(text, 10, kInt32MaxMagnitude);
    if (!magnitude) return std::nullopt;
    return static_cast<int32_t>(*magnitude);
  }
  std::size_t pos = SkipSpaces(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  const std::u16string_view rest = text.substr(pos);
  const std::size_t prefix = HexPrefixLength(rest);

  uint32_t pattern = 0;  // the result as a 32-bit two's-complement pattern
  if (prefix != 0) {
    const auto bits = ReadMagnitude(rest.substr(prefix), 16, kHexPatternLimit);
    if (!bits) return std::nullopt;
    pattern = *bits;
  } else {
    const auto magnitude =
        ReadMagnitude(rest, 10, negative ? kInt32MinMagnitude : kInt32MaxMagnitude);
    if (!magnitude) return std::nullopt;
    pattern = *magnitude;
  }
  if (negative) pattern = 0u - pattern;  // modulo 2^32
  return static_cast<int32_t>(pattern);
}

// The integer rule, its default being `current` as 1 or 0.
bool ReadFlag(std::u16string_view text, bool current) {
  return ReadInteger(text).value_or(current ? 1 : 0) != 0;
}

// [spaces][+|-][digits][separator[digits]][(E|e)[+|-][digits]][spaces], nothing after;
// not empty, not only spaces, not a sign at the very end. The value is the integer
// and fraction digits as one whole number times 10^(e - fraction digits), e being the
// written exponent clamped to -1024..1024.
std::optional<double> ReadDecimal(std::u16string_view text, char16_t separator) {
  std::size_t pos = SkipSpaces(text, 0);
  if (pos == text.size()) return std::nullopt;  // empty or only spaces
  bool negative = false;
  if (text[pos] == u'+' || text[pos] == u'-') {
    negative = text[pos] == u'-';
    if (++pos == text.size()) return std::nullopt;  // a sign with nothing after it
  }

  Significand significand;
  for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos) AppendDigit(significand, text[pos]);
  if (pos == text.size() && significand.kept <= kExactWholeDigits) {
    // A whole number of so few digits is a double as it is: converting it rounds
    // nothing and raises no exception, whatever the thread's floating-point mode.
    uint64_t whole = 0;
    for (int i = 0; i < significand.kept; ++i) {
      whole =
          whole * 10 + static_cast<uint64_t>(significand.digits[static_cast<std::size_t>(i)] - '0');
    }
    const auto magnitude = static_cast<double>(whole);
    return negative ? -magnitude : magnitude;
  }
  int64_t fractionDigits = 0;
  if (pos < text.size() && text[pos] == separator) {
    for (++pos; pos < text.size() && IsDecimalDigit(text[pos]); ++pos) {
      AppendDigit(significand, text[pos]);
      ++fractionDigits;
    }
  }
  const int exponent = ReadExponent(text, pos);
  if (SkipSpaces(text, pos) != text.size()) return std::nullopt;

  const FloatModeGuard mode;  // the scan above does no floating-point work
  return ToDouble(significand, exponent - fractionDigits, negative);
}

}  // namespace torvik
