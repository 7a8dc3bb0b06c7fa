// SPDX-License-Identifier: MIT
#include "facts/depth_text.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace torvik::facts {
namespace {

// Room for the longest scientific text of a double, "-d.dddddddddddddddde-308".
constexpr std::size_t kScientificSize = 32;

// A to_chars scientific text ("-2.05e+01") as digits and an exponent: the point goes,
// the exponent drops by the digits after it, trailing zeros move into the exponent.
std::string DigitsAndExponent(std::string_view written) {
  const std::size_t e = written.find('e');
  std::string text;
  std::string digits;
  int fractionDigits = 0;
  bool point = false;
  for (const char c : written.substr(0, e)) {
    if (c == '-') text += '-';
    if (c == '.') point = true;
    if (c >= '0' && c <= '9') {
      digits += c;
      if (point) ++fractionDigits;
    }
  }
  int exponent = 0;
  std::string_view exponentText = written.substr(e + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  exponent -= fractionDigits;
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return text + digits + "e" + std::to_string(exponent);
}

std::string DigitsAndExponent(double depth, std::optional<int> precision) {
  char text[kScientificSize];
  const std::to_chars_result result =
      precision ? std::to_chars(text, text + sizeof text, depth, std::chars_format::scientific,
                                *precision)
                : std::to_chars(text, text + sizeof text, depth, std::chars_format::scientific);
  return DigitsAndExponent(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

}  // namespace

std::string DepthText(double depth) { return DigitsAndExponent(depth, std::nullopt); }

std::string DepthText(double depth, int significantDigits) {
  return DigitsAndExponent(depth, significantDigits - 1);
}

}  // namespace torvik::facts
