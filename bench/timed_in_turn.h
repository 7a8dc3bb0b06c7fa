// SPDX-License-Identifier: MIT
// Timing a piece of work and its floors in turn within the same iterations. This
// machine's speed drifts from second to second with its neighbours' load; parts timed
// in one loop share each drift, so the ratios of their sums hold still where the
// medians of separate runs move by a tenth.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

namespace torvik::bench {

// Runs every part `runs` times in a row in each iteration of `state`, each block timed
// on its own (wall time: the benchmark runs pinned), in an order that turns from
// iteration to iteration so that no part always follows the same one; within its
// block each part runs as warm as in a run of its own. Returns each part's nanoseconds
// per run.
template <std::size_t kParts>
std::array<double, kParts> TimeInTurn(benchmark::State& state,
                                      const std::array<std::function<void()>, kParts>& parts,
                                      int runs) {
  using Clock = std::chrono::steady_clock;
  std::array<Clock::duration, kParts> spent{};
  std::size_t turn = 0;
  for (auto _ : state) {
    for (std::size_t step = 0; step < kParts; ++step) {
      const std::size_t part = (turn + step) % kParts;
      const Clock::time_point start = Clock::now();
      for (int n = 0; n < runs; ++n) parts[part]();
      spent[part] += Clock::now() - start;
    }
    turn = (turn + 1) % kParts;
  }
  std::array<double, kParts> nanoseconds{};
  for (std::size_t part = 0; part < kParts; ++part) {
    nanoseconds[part] = std::chrono::duration<double, std::nano>(spent[part]).count() /
                        (static_cast<double>(state.iterations()) * runs);
  }
  return nanoseconds;
}

}  // namespace torvik::bench
