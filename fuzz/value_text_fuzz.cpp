// SPDX-License-Identifier: MIT
// The three conversion rules against small independent models of them.
//
// Input: one option byte, then the value text. Option bits: 0 the decimal separator
// ("," when set, else "."), 1 the flag's current value, 2-3 the rounding mode the
// call is made in, 4 every exception but inexact unmasked, 5 flush-to-zero and
// denormals-are-zero set, 6 a constructed text (below). Text bytes are code units as
// they stand, except that 0xFF takes the next two bytes as one code unit
// (little-endian), so that any unit, surrogates and non-ASCII digits included, can
// appear, and 0xFE n u repeats the unit u n x 1024 times, for texts of any length.
//
// A constructed text is made from a kind byte and eight value bytes: an integer
// near a range boundary (or any 64-bit one) in decimal or one of the hexadecimal
// forms; or a decimal within one unit of a long double of the exact midpoint
// between two neighbouring doubles (on it, just above, just below), written out in
// full, where only a correctly rounding conversion gets every case right; or a
// double written with 15, 17 or 25 significant digits.
//
// The integer model reads the text in 128-bit arithmetic and checks the range at the
// end; the decimal model extracts digits and exponent by the grammar, then lets the C
// library's correctly rounded strtod (the process stays in the "C" locale) convert a
// plain ASCII text built from them. Results must agree bit for bit, and the call must
// leave the thread's floating-point mode as it found it.
#include <fenv.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "settings/value_text.h"

namespace {

// Texts go beyond what a lookup ever hands over (2047 units): the rules take any length.
constexpr std::size_t kMaxTextUnits = 3000;
constexpr std::size_t kRunUnits = 1024;          // a run repeats one unit up to 255 times this
constexpr unsigned kMxcsrControlBits = 0xFFC0u;  // DAZ, masks, rounding, FTZ
constexpr unsigned kFtzDaz = 0x8040u;

std::u16string DecodeText(const uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size && text.size() < kMaxTextUnits; ++i) {
    if (data[i] == 0xFF && i + 2 < size) {
      text.push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    } else if (data[i] == 0xFE && i + 2 < size) {
      text.append(std::size_t{data[i + 1]} * kRunUnits, static_cast<char16_t>(data[i + 2]));
      i += 2;
    } else {
      text.push_back(static_cast<char16_t>(data[i]));
    }
  }
  return text;
}

// See the file comment: kind byte, then eight value bytes.
std::u16string ConstructText(const uint8_t* data, std::size_t size, bool comma) {
  uint8_t bytes[9] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const uint8_t kind = bytes[0];
  uint64_t bits;
  std::memcpy(&bits, bytes + 1, 8);
  std::string text;
  if (kind % 3 == 0) {
    static constexpr int64_t kBoundaries[] = {
        0, INT32_MAX, INT32_MIN, UINT32_MAX, INT32_MAX + 1LL, UINT32_MAX + 1LL, 1, -1};
    const int64_t value = (kind & 0x80) != 0
                              ? static_cast<int64_t>(bits)
                              : kBoundaries[(kind >> 2) % 8] + static_cast<int8_t>(bits & 0xFF) % 3;
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    static constexpr const char* kPrefixes[] = {"", "0x", "0X", "$", "x", "X", "", ""};
    const char* prefix = kPrefixes[(kind >> 4) & 7];
    char digits[32];
    std::snprintf(digits, sizeof digits, *prefix != 0 ? "%llX" : "%llu",
                  static_cast<unsigned long long>(magnitude));
    text = std::string((kind >> 3) & 1, ' ') + (negative ? "-" : ((kind & 2) != 0 ? "+" : "")) +
           prefix + digits;
  } else if (kind % 3 == 1) {
    double low;
    std::memcpy(&low, &bits, 8);
    low = std::fabs(low);
    if (!std::isfinite(low) || low == DBL_MAX) low = 1.0;
    const long double middle = (static_cast<long double>(low) +
                                static_cast<long double>(std::nextafter(low, 2 * low + 1))) /
                               2;
    const int side = (kind >> 2) % 3;  // on the midpoint, one long double unit above, below
    const long double value =
        side == 0 ? middle : std::nextafterl(middle, side == 1 ? 1e4000L : 0.0L);
    char digits[900];
    std::snprintf(digits, sizeof digits, "%.*Le", 780, value);
    text = digits;
  } else {
    double value;
    std::memcpy(&value, &bits, 8);
    if (!std::isfinite(value)) value = 0.5;
    static constexpr int kPrecisions[] = {15, 17, 25};
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*e", kPrecisions[(kind >> 2) % 3] - 1, value);
    text = digits;
  }
  if (comma) std::replace(text.begin(), text.end(), '.', ',');
  return std::u16string(text.begin(), text.end());
}

std::string Printable(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text.substr(0, 200)) {
    if (unit >= 0x20 && unit < 0x7F) {
      out.push_back(static_cast<char>(unit));
    } else {
      char escaped[12];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      out += escaped;
    }
  }
  if (text.size() > 200) out += "...";
  return out;
}

bool Digit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

int HexValue(char16_t unit) {
  if (Digit(unit)) return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// [spaces][+|-]( ("0x"|"0X"|"$"|"x"|"X") hexdigits | digits ), read into 128 bits
// that saturate far above any accepted value.
std::optional<int32_t> ModelInteger(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    i += 1;
  }
  if (i == text.size()) return std::nullopt;
  const __int128 saturation = static_cast<__int128>(1) << 100;
  __int128 value = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexValue(text[i]) : (Digit(text[i]) ? text[i] - u'0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > saturation) value = saturation;
  }
  if (base == 16) {
    if (value > 0xFFFFFFFF) return std::nullopt;
    const auto pattern = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
  }
  const __int128 signedValue = negative ? -value : value;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(signedValue);
}

// [spaces][+|-][digits][separator[digits]][(E|e)[+|-][digits]][spaces]; the value is
// the digits as one whole number times 10^(clamp(e, -1024, 1024) - fraction digits).
std::optional<double> ModelDecimal(const std::u16string& text, char16_t separator) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i == text.size()) return std::nullopt;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
  }
  std::string digits;
  long fractionDigits = 0;
  for (; i < text.size() && Digit(text[i]); ++i) digits.push_back(static_cast<char>(text[i]));
  if (i < text.size() && text[i] == separator) {
    for (++i; i < text.size() && Digit(text[i]); ++i) {
      digits.push_back(static_cast<char>(text[i]));
      ++fractionDigits;
    }
  }
  long exponent = 0;
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
      negativeExponent = text[i++] == u'-';
    for (; i < text.size() && Digit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - u'0');
      if (exponent > 100000) exponent = 100000;
    }
    if (exponent > 1024) exponent = 1024;
    if (negativeExponent) exponent = -exponent;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  if (i != text.size()) return std::nullopt;

  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return negative ? -0.0 : 0.0;
  const std::string plain =
      digits.substr(firstNonZero) + "e" + std::to_string(exponent - fractionDigits);
  const double magnitude = std::strtod(plain.c_str(), nullptr);
  if (std::isinf(magnitude)) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

std::string Describe(std::optional<double> value) {
  if (!value) return "rejected";
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", *value, *value);
  return text;
}

struct FloatMode {
  int rounding;
  int exceptions;
  unsigned mxcsr;
};

FloatMode CurrentMode() { return {fegetround(), fegetexcept(), _mm_getcsr() & kMxcsrControlBits}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const char16_t separator = (options & 1) != 0 ? u',' : u'.';
  const std::u16string text = (options & 64) != 0
                                  ? ConstructText(data + 1, size - 1, separator == u',')
                                  : DecodeText(data + 1, size - 1);
  const bool current = (options & 2) != 0;
  static constexpr int kRoundings[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

  const std::optional<int32_t> integer = torvik::ReadInteger(text);
  const std::optional<int32_t> expectedInteger = ModelInteger(text);
  TORVIK_FUZZ_CHECK(integer == expectedInteger, "ReadInteger(\"%s\"): %s, model %s",
                    Printable(text).c_str(),
                    integer ? std::to_string(*integer).c_str() : "rejected",
                    expectedInteger ? std::to_string(*expectedInteger).c_str() : "rejected");
  const bool flag = torvik::ReadFlag(text, current);
  TORVIK_FUZZ_CHECK(flag == (expectedInteger.value_or(current ? 1 : 0) != 0),
                    "ReadFlag(\"%s\", %d) gave %d", Printable(text).c_str(), current, flag);

  const std::optional<double> expectedDecimal = ModelDecimal(text, separator);

  // The call in a hostile mode; the model and the comparison in the default one.
  const FloatMode before = CurrentMode();
  fesetround(kRoundings[(options >> 2) & 3]);
  if ((options & 16) != 0) feenableexcept(FE_ALL_EXCEPT & ~FE_INEXACT);
  if ((options & 32) != 0) _mm_setcsr(_mm_getcsr() | kFtzDaz);
  const FloatMode set = CurrentMode();
  const std::optional<double> decimal = torvik::ReadDecimal(text, separator);
  const FloatMode after = CurrentMode();
  _mm_setcsr((_mm_getcsr() & ~kMxcsrControlBits) | before.mxcsr);
  fedisableexcept(FE_ALL_EXCEPT);
  feenableexcept(before.exceptions);
  fesetround(before.rounding);

  TORVIK_FUZZ_CHECK(after.rounding == set.rounding && after.exceptions == set.exceptions &&
                        after.mxcsr == set.mxcsr,
                    "ReadDecimal changed the floating-point mode: MXCSR control %04X -> %04X",
                    set.mxcsr, after.mxcsr);
  const bool same = decimal.has_value() == expectedDecimal.has_value() &&
                    (!decimal || std::memcmp(&*decimal, &*expectedDecimal, sizeof(double)) == 0);
  TORVIK_FUZZ_CHECK(same, "ReadDecimal(\"%s\", '%c') in mode %02X: %s, model %s",
                    Printable(text).c_str(), static_cast<char>(separator), options >> 2,
                    Describe(decimal).c_str(), Describe(expectedDecimal).c_str());
  return 0;
}
