// SPDX-License-Identifier: MIT
// The number texts of the mesh files and the facts: std::to_chars's shortest form of
// floats and doubles, and its fixed and general forms with a precision. One run over
// a fixed pseudo-random set of values hashes every text. The expected hash is what
// libstdc++ gives; the WebAssembly build, whose C++ library lacks these conversions
// and gets them from the build's compatibility header, must write the same texts.
// Built and run on both; prints the hash and the first texts, and exits 1 on a
// different hash.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/web/hash_check.h"

namespace {

constexpr uint64_t kExpectedHash = 0x24D0FE5C21C3AA79ULL;

torvik::test::Xorshift64Star gRandom;

uint64_t Next() { return gRandom.Next(); }

template <class T>
void AddShortest(torvik::test::HashCheck& hash, T value) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value);
  hash.AddText(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void AddWithPrecision(torvik::test::HashCheck& hash, double value, std::chars_format format,
                      int precision) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
  hash.AddText(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

}  // namespace

int main() {
  torvik::test::HashCheck hash;
  // Every bit pattern's kind: any finite float and double.
  for (int i = 0; i < 40000; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(Next() >> 32));
    if (std::isfinite(value)) AddShortest(hash, value);
  }
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(Next());
    if (std::isfinite(value)) AddShortest(hash, value);
  }
  // Coordinates as the files carry them: millimetres of a wheel, scaled and rounded.
  for (int i = -10000; i < 10000; ++i) {
    AddShortest(hash, static_cast<float>(i * 0.00731 * 50.0 / 0.9921875));
    AddShortest(hash, static_cast<double>(i) / 64.0);
  }
  // Powers of two: where the gaps between neighbours change.
  for (int e = -149; e <= 127; ++e) AddShortest(hash, std::ldexp(1.0f, e));
  for (int e = -1074; e <= 1023; ++e) AddShortest(hash, std::ldexp(1.0, e));
  // Measures with a precision.
  for (int i = 0; i < 10000; ++i) {
    const double value = (static_cast<double>(Next() >> 11) / 9007199254740992.0 - 0.5) * 2e6;
    AddWithPrecision(hash, value, std::chars_format::fixed, 3);
    AddWithPrecision(hash, value * 1e-9, std::chars_format::general, 3);
  }

  return torvik::test::HashVerdict(hash, kExpectedHash);
}
