// SPDX-License-Identifier: MIT
// The Depth text (facts/depth_text.h) over a fixed pseudo-random set of doubles, its
// shortest form and the mate's 12 digits, hashed. The expected hash is what the native
// build gives; the WebAssembly build, whose C++ library gets the shortest scientific
// form from the build's compatibility header, must write the same settings files.
// Built and run on both; prints the hash and the first texts, and exits 1 on a
// different hash.
#include "facts/depth_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr uint64_t kExpectedHash = 0x11E632D531217E10ULL;

struct Hash {
  uint64_t value = 0xcbf29ce484222325ULL;  // FNV-1a, 64 bits
  int64_t texts = 0;
  std::string first;

  void Add(const std::string& text) {
    for (const char c : text) value = (value ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    value = (value ^ '\n') * 0x100000001b3ULL;
    if (texts++ < 12) first += text + " ";
  }
};

uint64_t gState = 0x9E3779B97F4A7C15ULL;

uint64_t Next() {  // xorshift64*
  gState ^= gState >> 12;
  gState ^= gState << 25;
  gState ^= gState >> 27;
  return gState * 0x2545F4914F6CDD1DULL;
}

void AddDepth(Hash& hash, double depth) {
  hash.Add(torvik::facts::DepthText(depth));
  hash.Add(torvik::facts::DepthText(depth, 12));
}

}  // namespace

int main() {
  Hash hash;
  // Every bit pattern's kind: any finite double, subnormals and zeros included.
  for (int i = 0; i < 40000; ++i) {
    const double value = std::bit_cast<double>(Next());
    if (std::isfinite(value)) AddDepth(hash, value);
  }
  for (int i = 0; i < 2000; ++i) AddDepth(hash, std::bit_cast<double>(Next() >> 12));
  AddDepth(hash, 0.0);
  AddDepth(hash, -0.0);
  // Depths as a user types them, and whole numbers past 2^53.
  for (int i = -20000; i < 20000; ++i) AddDepth(hash, i / 100.0);
  for (int i = 0; i < 2000; ++i) AddDepth(hash, std::ldexp(static_cast<double>(Next() >> 11), 20));
  // Powers of two: where the gaps between neighbours change.
  for (int e = -1074; e <= 1023; ++e) AddDepth(hash, std::ldexp(1.0, e));

  std::printf("%lld texts, hash %016llX; first: %s\n", static_cast<long long>(hash.texts),
              static_cast<unsigned long long>(hash.value), hash.first.c_str());
  if (hash.value != kExpectedHash) {
    std::printf("0 passed, 1 failed: expected hash %016llX\n",
                static_cast<unsigned long long>(kExpectedHash));
    return 1;
  }
  std::printf("1 passed, 0 failed\n");
  return 0;
}
