// SPDX-License-Identifier: MIT
// The threads the mate's search spreads its passes over: every index is done once,
// by a worker of a known number, pass after pass, and what a piece throws reaches
// the caller; and the threads are as many as the cores the process may run on.
#include "parts/cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

#include "parts/usable_cores.h"

namespace torvik::parts {
namespace {

TEST(Cores, EveryIndexIsDoneOnceByAWorkerOfItsNumber) {
  Cores cores(7);
  ASSERT_GE(cores.Workers(), 1U);
  struct Case {
    std::size_t count;
    std::size_t grain;
  };
  for (const Case c : {Case{0, 16}, Case{1, 16}, Case{15, 16}, Case{84, 16}, Case{2352, 16},
                       Case{97, 1}, Case{5, 0}}) {
    std::vector<std::atomic<int>> done(c.count);
    std::atomic<bool> workerInRange{true};
    cores.Split(c.count, c.grain, [&](std::size_t begin, std::size_t end, std::size_t worker) {
      if (worker >= cores.Workers()) workerInRange = false;
      for (std::size_t k = begin; k < end; ++k) ++done[k];
    });
    for (std::size_t k = 0; k < c.count; ++k) EXPECT_EQ(done[k], 1) << c.count << " at " << k;
    EXPECT_TRUE(workerInRange) << c.count;
  }
}

TEST(Cores, ManyShortPassesInARowAllFinish) {
  Cores cores(7);
  std::vector<std::size_t> sums(cores.Workers());
  std::size_t total = 0;
  for (int pass = 0; pass < 3000; ++pass) {
    std::vector<std::size_t> values(64);
    cores.Split(values.size(), 8, [&](std::size_t begin, std::size_t end, std::size_t worker) {
      for (std::size_t k = begin; k < end; ++k) values[k] = k;
      sums[worker] += end - begin;
    });
    for (const std::size_t v : values) total += v;
  }
  EXPECT_EQ(total, 3000U * (63 * 64 / 2));
  std::size_t counted = 0;
  for (const std::size_t s : sums) counted += s;
  EXPECT_EQ(counted, 3000U * 64);
}

TEST(Cores, WhatAPieceThrowsReachesTheCallerAndTheNextPassRuns) {
  Cores cores(7);
  EXPECT_THROW(cores.Split(1000, 1,
                           [&](std::size_t begin, std::size_t end, std::size_t) {
                             if (begin <= 999 && 999 < end) throw std::bad_alloc();
                           }),
               std::bad_alloc);
  std::atomic<std::size_t> done{0};
  cores.Split(1000, 1,
              [&](std::size_t begin, std::size_t end, std::size_t) { done += end - begin; });
  EXPECT_EQ(done, 1000U);
}

// Runs `body` with the calling thread allowed only the first `wanted` cores of those it
// may use now (as `taskset` starts a process), and gives it back all of them after.
template <typename Body>
void OnFewerCores(std::size_t wanted, Body body) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t few;
  CPU_ZERO(&few);
  for (std::size_t cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < wanted; ++cpu) {
    if (!CPU_ISSET(cpu, &all)) continue;
    CPU_SET(cpu, &few);
    ++kept;
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof few, &few), 0);
  body(static_cast<std::size_t>(CPU_COUNT(&few)));
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(Cores, ThreadsAreAsManyAsTheCoresTheProcessMayUse) {
  for (const std::size_t wanted : {1U, 2U, 3U}) {
    OnFewerCores(wanted, [&](std::size_t usable) {
      EXPECT_EQ(UsableCores(), usable);
      Cores cores(7);
      EXPECT_EQ(cores.Workers(), usable) << "under " << wanted << " cores";
      std::atomic<std::size_t> done{0};
      cores.Split(1000, 1,
                  [&](std::size_t begin, std::size_t end, std::size_t) { done += end - begin; });
      EXPECT_EQ(done, 1000U);
    });
  }
}

}  // namespace
}  // namespace torvik::parts
