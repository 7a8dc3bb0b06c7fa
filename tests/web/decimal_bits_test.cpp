// SPDX-License-Identifier: MIT
// The decimal rule over a fixed pseudo-random set of texts: short and long digit
// strings (up to 800 digits) with a point anywhere and exponents across and beyond
// the double range, and doubles written with 17 and 25 significant digits. One run
// hashes every result's bits; the expected hash is what the native conversion
// (std::from_chars) gives, and the WebAssembly build, which converts through its C
// library's strtod, must give the same. Built and run on both; exits 1 on a
// different hash.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "settings/value_text.h"
#include "tests/web/hash_check.h"

namespace {

constexpr uint64_t kExpectedHash = 0xCB5437B00A6725E5ULL;
constexpr int kRandomTexts = 100000;
constexpr int kWrittenDoubles = 20000;

uint64_t gState = 88172645463325252ULL;

uint64_t Next() {  // xorshift64
  gState ^= gState << 13;
  gState ^= gState >> 7;
  gState ^= gState << 17;
  return gState;
}

// The decimal rule's result for `text`, its bits hashed (all ones for no value).
void AddResult(torvik::test::HashCheck& hash, const std::u16string& text) {
  const std::optional<double> result = torvik::ReadDecimal(text, u'.');
  hash.AddBits(result ? std::bit_cast<uint64_t>(*result) : ~uint64_t{0});
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

int main() {
  torvik::test::HashCheck hash;
  for (int i = 0; i < kRandomTexts; ++i) {
    const auto digits = static_cast<int>(1 + Next() % (i % 10 == 0 ? 800 : 25));
    const auto point = static_cast<int>(Next() % static_cast<uint64_t>(digits + 1));
    std::string text;
    for (int k = 0; k < digits; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + Next() % 10);
    }
    text += "e" + std::to_string(static_cast<int>(Next() % 700) - 360);
    AddResult(hash, Widen(text));
  }
  for (int i = 0; i < kWrittenDoubles; ++i) {
    const double value = std::bit_cast<double>(Next());
    if (!(value - value == 0.0)) continue;  // not finite
    char text[64];
    std::snprintf(text, sizeof text, i % 2 == 0 ? "%.16e" : "%.24e", value);
    AddResult(hash, Widen(text));
  }
  return torvik::test::HashVerdict(hash, kExpectedHash);
}
