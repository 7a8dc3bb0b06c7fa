// SPDX-License-Identifier: MIT
// How a fuzz target reports a broken property: a message on stderr, then abort,
// which libFuzzer records as a crash with its input and a replay run as a failure.
#pragma once

#include <cstdio>
#include <cstdlib>

#define TORVIK_FUZZ_CHECK(condition, ...)                                                \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                                 \
      std::fputc('\n', stderr);                                                          \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
