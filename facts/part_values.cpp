// SPDX-License-Identifier: MIT
#include "facts/part_values.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "facts/surface_facts.h"
#include "settings/decimal_conversion.h"

namespace torvik::facts {
namespace {

// Turns option texts into numbers, or refuses them with an empty optional. ReadOptionNumber strips
// blanks and sends the text by its 0x, 0o or 0b prefix to ReadPowerOfTwoDigits, otherwise to
// ReadDecimal. The readers of millimetres, fits and teeth call it and add their own range. The
// page's readers also take blank text as 0 and are reached through kPageFields, which
// FindPageField searches. TeethBeyondRange answers only where ReadTeeth refuses, telling a whole
// number out of range from other text. No state is kept between calls.
constexpr double kLargestWholeTeeth = 9007199254740992.0;  // 2^53
constexpr int kDoubleBits = 53;
constexpr int kHeldBits = 64;
// Beyond this many binary places every double overflows.
constexpr int64_t kBeyondExponent = 2048;
// An exponent's digits are summed up to here: far beyond any double, and any text's length.
constexpr int64_t kExponentCap = int64_t{1} << 50;

// UTF-8 of every blank around a number.
constexpr std::array<std::string_view, 25> kBlanks = {
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    "\xEF\xBB\xBF"};

// Repeats whole passes until one cuts nothing, because blanks can be mixed: with a space before a
// tab, the tab is tried first and comes off only in the second pass. The result is a view into the
// caller's text.
std::string_view WithoutBlanks(std::string_view text) {
  for (bool cut = true; cut && !text.empty();) {
    cut = false;
    for (const std::string_view blank : kBlanks) {
      if (text.starts_with(blank)) text.remove_prefix(blank.size()), cut = true;
      if (text.ends_with(blank)) text.remove_suffix(blank.size()), cut = true;
    }
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// hexdigits, octaldigits or binarydigits (`bitsPerDigit` 4, 3 or 1): every bit is
// exact, so the first 64 significant ones are kept and the rest only as a sticky bit
// for rounding half to even.
std::optional<double> ReadPowerOfTwoDigits(std::string_view digits, int bitsPerDigit) {
  if (digits.empty()) return std::nullopt;
  uint64_t top = 0;
  int topBits = 0;
  int64_t dropped = 0;
  bool sticky = false;
  for (const char c : digits) {
    const int value = DigitValue(c);
    // Refuses both a character that is no digit (-1) and a digit too large for the base, such as 8
    // in octal, where 1 << 3 is 8.
    if (value < 0 || value >= (1 << bitsPerDigit)) return std::nullopt;
    for (int b = bitsPerDigit - 1; b >= 0; --b) {
      const bool bit = ((value >> b) & 1) != 0;
      // Skipped zeros do not use up the 64 held bits, so any number of them may lead.
      if (topBits == 0 && !bit) continue;  // a leading zero
      if (topBits < kHeldBits) {
        top = (top << 1) | (bit ? 1U : 0U);
        ++topBits;
      } else {
        sticky = sticky || bit;
        ++dropped;
      }
    }
  }
  // Up to 53 bits fit a double exactly. Digits that are all zero end here too, with top still 0.
  if (topBits <= kDoubleBits) return static_cast<double>(top);
  const int shift = topBits - kDoubleBits;
  uint64_t mantissa = top >> shift;
  const uint64_t rest = top & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  // A tie goes to the even mantissa unless a dropped bit puts it above half. 0x20000000000001
  // (2^53 + 1) has shift 1, rest 1 and half 1 with an even mantissa, so it reads as 2^53; with a
  // final 3 the mantissa is odd and it rounds up to 2^53 + 4.
  if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
  // Has to come before the cast of dropped to int, which a very long text could overflow.
  if (dropped > kBeyondExponent) return std::nullopt;
  const double value = std::ldexp(static_cast<double>(mantissa), shift + static_cast<int>(dropped));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// [+|-] ( digits [. [digits]] | . digits ) [(e|E) [+|-] digits], correctly rounded.
std::optional<double> ReadDecimal(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  const std::size_t numberStart = at;
  std::size_t digits = 0;
  // The power of ten of the first significant digit, for a text beyond the doubles.
  int64_t leadPower = 0;
  bool significant = false;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
    if (significant || text[at] != '0') {
      significant = true;
      // Counts the whole digits from the first nonzero one, so 205 gives 3. Zeros straight after
      // the point count down instead, so 0.001 gives -2.
      ++leadPower;
    }
  }
  const std::size_t pointAt = at;
  int64_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits, ++fractionDigits) {
      if (!significant && text[at] != '0') significant = true;
      if (!significant) --leadPower;
    }
  }
  if (digits == 0) return std::nullopt;
  int64_t exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool negativeExponent = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentStart = at;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      // The cap is tested before multiplying, so the sum stays near ten times 2^50 at most and
      // cannot overflow, while the remaining digits are still consumed.
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[at] - '0');
    }
    if (at == exponentStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;
  // Zero is settled before the conversion, so 0e999999 is 0 and not out of range, and -0 loses its
  // sign.
  if (!significant) return 0.0;
  // The digits without the point, and the exponent moved by the digits after it, as
  // the correctly rounded conversion takes them.
  std::string plain(text.substr(numberStart, pointAt - numberStart));
  if (fractionDigits > 0)
    plain += text.substr(pointAt + 1, static_cast<std::size_t>(fractionDigits));
  // The sign is left out here and put back at the end. For -2.50e3 the text becomes 250e1: two
  // digits follow the point, so the exponent 3 drops to 1.
  plain += 'e' + std::to_string(exponent - fractionDigits);
  double value = 0;
  const auto result = ScientificToDouble(plain.data(), plain.data() + plain.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // The conversion reports both ends of the range alike, so the magnitude decides: 1e400 gives 1
    // + 400 and is refused, 1e-400 gives 1 - 400 and reads as 0.
    if (leadPower + exponent > 0) return std::nullopt;  // beyond the largest double
    return 0.0;                                         // below the smallest
  }
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

// Zero has to be caught before ReadMillimetres, which refuses it; negative and unreadable texts
// still fail there.
std::optional<double> ReadPageWidth(std::string_view text) {
  const std::optional<double> number = ReadOptionNumber(text);
  if (WithoutBlanks(text).empty() || (number && *number == 0)) return 0.0;  // none
  return ReadMillimetres(text);
}

std::optional<double> ReadPageMate(std::string_view text) {
  if (WithoutBlanks(text).empty()) return 0.0;  // none
  const std::optional<int64_t> teeth = ReadTeeth(text);
  // ReadTeeth lets negative and very large counts through, so the page's range, 0 to the largest
  // int32_t, is applied here.
  if (!teeth || *teeth < 0 || *teeth > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<double>(*teeth);
}

std::optional<double> ReadPageFit(std::string_view text) {
  if (WithoutBlanks(text).empty()) return 0.0;  // none
  return ReadFitMillimetres(text);
}

// The kerf of the page's outlines: a blank text is none, as 0.
std::optional<double> ReadPageKerf(std::string_view text) {
  if (WithoutBlanks(text).empty()) return 0.0;
  const std::optional<double> number = ReadOptionNumber(text);
  if (!number || !(*number >= 0)) return std::nullopt;
  return *number + 0.0;  // -0 is 0
}

// The readers share one signature, hence a count of teeth also comes back as a double. Keys must
// differ by more than case, or FindPageField would find only the first.
constexpr PageField kPageFields[] = {
    {"TipRadius", kMillimetresRule, ReadMillimetres},
    {"Width", "a number of millimetres above 0, or 0 for the module's proportions", ReadPageWidth},
    {"Mate", "a number of teeth: a whole number, 0 for none", ReadPageMate},
    // The pair's fit.
    {"Clearance", kFitRule, ReadPageFit},
    {"Backlash", kFitRule, ReadPageFit},
    {"Kerf", "a number of millimetres, 0 or more (0: the part itself)", ReadPageKerf},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<double> ReadOptionNumber(std::string_view text) {
  text = WithoutBlanks(text);
  // A bare 0x is too short for this branch and a signed -0x10 does not start with 0; both go to
  // ReadDecimal, which stops at the x and refuses them.
  if (text.size() > 2 && text[0] == '0') {
    switch (text[1]) {
      case 'x':
      case 'X':
        return ReadPowerOfTwoDigits(text.substr(2), 4);
      case 'o':
      case 'O':
        return ReadPowerOfTwoDigits(text.substr(2), 3);
      case 'b':
      case 'B':
        return ReadPowerOfTwoDigits(text.substr(2), 1);
      default:
        break;
    }
  }
  return ReadDecimal(text);
}

std::optional<double> ReadMillimetres(std::string_view text) {
  const std::optional<double> number = ReadOptionNumber(text);
  // A text too small for a double, such as 1e-400, has become 0 by now and is refused as well.
  if (!number || !(*number > 0)) return std::nullopt;
  return number;
}

std::optional<double> ReadFitMillimetres(std::string_view text) {
  const std::optional<double> number = ReadOptionNumber(text);
  if (!number || !(*number >= 0)) return std::nullopt;
  return *number + 0.0;  // -0 is none, as 0
}

std::optional<int64_t> ReadTeeth(std::string_view text) {
  const std::optional<double> number = ReadOptionNumber(text);
  // The value counts, not the spelling: 1.6e1 and 0x10 are both 16 teeth, 16.5 is none. The bound
  // also keeps the cast to int64_t in range.
  if (!number || std::floor(*number) != *number || std::fabs(*number) > kLargestWholeTeeth) {
    return std::nullopt;
  }
  return static_cast<int64_t>(*number);
}

std::optional<std::string> TeethBeyondRange(std::string_view text) {
  if (ReadTeeth(text)) return std::nullopt;
  const std::string_view bare = WithoutBlanks(text);
  const std::optional<double> number = ReadOptionNumber(bare);
  bool negative = false;
  if (number) {
    // Every double beyond 2^53 is whole; below it ReadTeeth has judged.
    if (!(std::fabs(*number) > kLargestWholeTeeth)) return std::nullopt;
    negative = *number < 0;
  } else {
    // Decimal digits beyond the doubles: a whole number all the same.
    std::size_t at = !bare.empty() && (bare[0] == '+' || bare[0] == '-') ? 1 : 0;
    negative = at == 1 && bare[0] == '-';
    // Blank text or a lone sign has no digits and must not pass as a huge number.
    if (at == bare.size()) return std::nullopt;
    for (; at < bare.size(); ++at) {
      // Only plain digits count here, so 1e400 gets no range message, while a 400-digit number
      // does.
      if (!IsDigit(bare[at])) return std::nullopt;
    }
  }
  // The most teeth of any wheel that closes: the 129-row grid's.
  ModuleSettings tallest;
  tallest.aspectRate = 1;
  tallest.count = 1;
  return std::string(negative ? "is too small" : "is too large") + ": a mate has from 1 to " +
         std::to_string(ShapeOfGrid(tallest).closingTeeth) + " teeth";
}

const PageField* FindPageField(std::string_view name) {
  for (const PageField& field : kPageFields) {
    // Equal lengths let the loop below index both texts with the same k.
    if (field.key.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      same = Lower(field.key[k]) == Lower(name[k]);
    }
    if (same) return &field;
  }
  return nullptr;
}

}  // namespace torvik::facts
