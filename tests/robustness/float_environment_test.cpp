// SPDX-License-Identifier: MIT
// Calls from threads in hostile floating-point modes: directed rounding, unmasked
// exceptions, flush-to-zero. Each call gives the same grid bits as in the default
// mode, raises no trap, and leaves the thread's mode (rounding, enabled exceptions,
// the control bits of MXCSR, the x87 control word) as it found it.
#include <fenv.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <xmmintrin.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/robustness/robust_support.h"
#include "tests/support/module_host.h"

namespace torvik::robust {
namespace {

constexpr unsigned kMxcsrControlBits = 0xFFC0u;  // DAZ, masks, rounding, FTZ
constexpr unsigned kFlushToZero = 0x8040u;       // FTZ and DAZ
using layout::kBufferBytes;

struct FloatMode {
  int rounding;
  int exceptions;
  unsigned mxcsr;
  unsigned short x87;
  bool operator==(const FloatMode&) const = default;
};

FloatMode CurrentMode() {
  unsigned short x87 = 0;
  __asm__ volatile("fnstcw %0" : "=m"(x87));
  return {fegetround(), fegetexcept(), _mm_getcsr() & kMxcsrControlBits, x87};
}

struct HostileMode {
  const char* name;
  int rounding;
  int unmasked;
  bool flushToZero;
};

TEST(FloatEnvironment, HostileModesChangeNeitherTheGridNorTheMode) {
  const HostileMode modes[] = {
      {"upward", FE_UPWARD, 0, false},
      {"downward", FE_DOWNWARD, 0, false},
      {"toward zero", FE_TOWARDZERO, 0, false},
      {"all but inexact unmasked", FE_TONEAREST, FE_ALL_EXCEPT & ~FE_INEXACT, false},
      {"all unmasked", FE_TONEAREST, FE_ALL_EXCEPT, false},
      {"downward, all unmasked", FE_DOWNWARD, FE_ALL_EXCEPT, false},
      {"flush to zero", FE_TONEAREST, 0, true},
      {"toward zero, flush to zero, all unmasked", FE_TOWARDZERO, FE_ALL_EXCEPT, true},
  };
  // Every profile in both grids; 20.1 has no exact double, so its reading rounds.
  std::vector<std::string> settings;
  std::vector<std::u16string> paths;
  std::vector<std::vector<std::byte>> expected;
  for (int type = 0; type <= 7; ++type) {
    for (const char* aspectRate : {"1", "0"}) {
      settings.push_back(SetupText(aspectRate, std::to_string(type), "32", "20.1",
                                   type % 2 == 0 ? "0" : "1", type == 4 ? "1" : "0"));
      expected.push_back(GridForSettings(settings.back()));
      paths.push_back(test::HostPath(test::WriteSettingsFile(
          settings.back(), "float-" + std::to_string(paths.size()) + ".ini")));
    }
  }
  const std::size_t sharedBytes = settings.size() * kBufferBytes;
  auto* shared = static_cast<std::byte*>(
      mmap(nullptr, sharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);

  for (const HostileMode& mode : modes) {
    SCOPED_TRACE(mode.name);
    std::vector<std::byte> marker = MarkerHostBuffer();
    for (std::size_t i = 0; i < settings.size(); ++i) {
      std::memcpy(shared + i * kBufferBytes, marker.data(), kBufferBytes);
    }
    // 0: fine; 1 + i: call i changed the thread's mode.
    const ChildOutcome outcome = RunInChild(
        [&] {
          int result = 0;
          std::thread caller([&] {
            fesetround(mode.rounding);
            feenableexcept(mode.unmasked);
            if (mode.flushToZero) _mm_setcsr(_mm_getcsr() | kFlushToZero);
            const FloatMode set = CurrentMode();
            for (std::size_t i = 0; i < paths.size() && result == 0; ++i) {
              CallModule(paths[i].c_str(), shared + i * kBufferBytes);
              if (!(CurrentMode() == set)) result = 1 + static_cast<int>(i);
            }
          });
          caller.join();
          return result;
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(Succeeded(outcome)) << Describe(outcome);
    if (outcome.exited && outcome.exitCode > 0) {
      ADD_FAILURE() << "the mode changed in a call with\n"
                    << settings[static_cast<std::size_t>(outcome.exitCode - 1)];
    }
    for (std::size_t i = 0; i < settings.size() && Succeeded(outcome); ++i) {
      EXPECT_TRUE(SameGrid(shared + i * kBufferBytes, expected[i].data()))
          << "a different grid for\n"
          << settings[i];
    }
  }
  munmap(shared, sharedBytes);
}

}  // namespace
}  // namespace torvik::robust
