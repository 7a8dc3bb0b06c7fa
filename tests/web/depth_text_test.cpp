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

#include "tests/web/hash_check.h"

namespace {

constexpr uint64_t kExpectedHash = 0x11E632D531217E10ULL;

torvik::test::Xorshift64Star gRandom;

uint64_t Next() { return gRandom.Next(); }

void AddDepth(torvik::test::HashCheck& hash, double depth) {
  hash.AddText(torvik::facts::DepthText(depth));
  hash.AddText(torvik::facts::DepthText(depth, 12));
}

}  // namespace

int main() {
  torvik::test::HashCheck hash;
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

  return torvik::test::HashVerdict(hash, kExpectedHash);
}
