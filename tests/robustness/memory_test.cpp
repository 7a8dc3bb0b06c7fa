// SPDX-License-Identifier: MIT
// Memory over many calls, and exhausted memory, through the built module.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "fuzz/guarded_buffer.h"
#include "tests/robustness/robust_support.h"
#include "tests/support/module_host.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (its runtime exports them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define TORVIK_SANITIZER_HEAP 1
#endif

namespace torvik::robust {
namespace {

long long StatusField(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
  }
  return -1;
}

// Bytes the program holds from the heap.
long long HeapInUse() {
#ifdef TORVIK_SANITIZER_HEAP
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

TEST(Memory, AHundredThousandCallsLeaveTheProcessWhereItWas) {
  // A long path, so that every call allocates its copy, and a file with every key.
  const std::string settings = SetupText("1", "4", "17", "12.5", "1", "1");
  const std::string name = std::string(150, 'n') + ".ini";
  const std::u16string path = test::HostPath(test::WriteSettingsFile(settings, name));
  std::vector<std::byte> buffer = MarkerHostBuffer();
  for (int i = 0; i < 1000; ++i) CallModule(path.c_str(), buffer.data());  // warm

  const long long rss = StatusField("VmRSS");
  const long long heap = HeapInUse();
  for (int i = 0; i < 100000; ++i) CallModule(path.c_str(), buffer.data());
  EXPECT_EQ(HeapInUse(), heap) << "heap bytes in use";
  if (!UnderAddressSanitizer()) {
    // ASan holds freed blocks in quarantine, which the resident size shows.
    EXPECT_LT(StatusField("VmRSS") - rss, 256 * 1024) << "resident bytes";
  }
}

TEST(Memory, ExhaustedMemoryLeavesTheCallAsBadAllocAndTheNextCallWorks) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "ASan reserves more address space than any limit";
  const std::string settings = SetupText("1", "3", "9", "30", "0", "1");
  const std::u16string path = test::HostPath(test::WriteSettingsFile(settings, "exhausted.ini"));
  const std::vector<std::byte> expected = GridForSettings(settings);

  const ChildOutcome outcome = RunInChild(
      [&] {
        // The host's own path of 128 Mi units exists before the limit; the module's
        // copy of it does not fit under the limit.
        const std::u16string longPath(std::size_t{1} << 27, u'p');
        std::vector<std::byte> buffer = MarkerHostBuffer();
        const rlim_t limit = static_cast<rlim_t>(StatusField("VmSize")) + (64 << 20);
        const rlimit address{limit, limit};
        if (setrlimit(RLIMIT_AS, &address) != 0) return 10;
        try {
          CallModule(longPath.c_str(), buffer.data());
          return 11;  // the copy should not have fitted
        } catch (const std::bad_alloc&) {
        }
        if (std::memcmp(buffer.data(), fuzz::MarkerPattern(), buffer.size()) != 0) {
          return 12;  // a failure before the generator leaves the buffer alone
        }
        CallModule(path.c_str(), buffer.data());
        return SameGrid(buffer.data(), expected.data()) ? 0 : 13;
      },
      std::chrono::seconds(60));
  EXPECT_TRUE(Succeeded(outcome)) << Describe(outcome)
                                  << " (10: no limit, 11: no bad_alloc, 12: buffer written, "
                                     "13: the next call differs)";
}

}  // namespace
}  // namespace torvik::robust
