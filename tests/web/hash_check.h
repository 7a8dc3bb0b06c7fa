// SPDX-License-Identifier: MIT
// What the builds' same-bits checks share: a 64-bit FNV-1a hash of what a rule gives
// over a fixed pseudo-random set of inputs, and the verdict against the native
// build's hash. Each check runs natively and under WebAssembly; a different hash on
// either means that build writes or reads other texts than the other.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace torvik::test {

struct HashCheck {
  uint64_t value = 0xcbf29ce484222325ULL;
  int64_t texts = 0;
  std::string first;  // the first texts, to show what a build wrote

  void AddByte(unsigned char byte) { value = (value ^ byte) * 0x100000001b3ULL; }

  // One text and its end, so that "1" "23" and "12" "3" hash apart.
  void AddText(std::string_view text) {
    for (const char c : text) AddByte(static_cast<unsigned char>(c));
    AddByte('\n');
    if (texts++ < 12) first += std::string(text) + " ";
  }

  // A result's bits, low byte first.
  void AddBits(uint64_t bits) {
    for (int shift = 0; shift < 64; shift += 8) AddByte(static_cast<unsigned char>(bits >> shift));
    ++texts;
  }
};

// Prints the count, the hash and the first texts, and the one "N passed, N failed" line
// the test command counts; 0 when the hash is the expected one, 1 otherwise.
inline int HashVerdict(const HashCheck& hash, uint64_t expected) {
  std::printf("%lld texts, hash %016llX", static_cast<long long>(hash.texts),
              static_cast<unsigned long long>(hash.value));
  if (!hash.first.empty()) std::printf("; first: %s", hash.first.c_str());
  std::printf("\n");
  if (hash.value != expected) {
    std::printf("0 passed, 1 failed: expected hash %016llX\n",
                static_cast<unsigned long long>(expected));
    return 1;
  }
  std::printf("1 passed, 0 failed\n");
  return 0;
}

// xorshift64*: the same sequence on every build.
struct Xorshift64Star {
  uint64_t state = 0x9E3779B97F4A7C15ULL;
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1DULL;
  }
};

}  // namespace torvik::test
