#!/usr/bin/env bash
# Builds the benchmarks (preset linux-bench: Release, no tests, no host) and runs them:
# the call end to end through Torvik.kvp, the generator, the value conversions and the
# file reader, each beside the least work it must do, ending with the ratio table.
# Times are CPU time per call, the median of five repetitions taken in random order.
# Arguments go on to the benchmark, e.g. --benchmark_filter=Call.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux-bench
cmake --build --preset linux-bench -j "$(nproc)" --target bench

exec build/linux-bench/torvik_bench \
  --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 \
  "$@"
