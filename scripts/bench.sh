#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (preset linux-bench: Release, no tests) and runs them: the
# call end to end through Torvik.kvp, the generator, the value conversions, the file
# reader and the command-line host's pieces, each beside the least work it must do,
# ending with the ratio table; then whole runs of torvik timed with hyperfine
# (scripts/host-bench.sh). Times are CPU time per call, the median of five
# repetitions taken in random order. Arguments go on to the benchmark, e.g.
# --benchmark_filter=Call.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux-bench
cmake --build --preset linux-bench -j "$(nproc)" --target bench torvik

results=$(mktemp)
trap 'rm -f "$results"' EXIT
build/linux-bench/torvik_bench \
  --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 \
  --benchmark_out="$results" --benchmark_out_format=json \
  "$@"
bash scripts/host-bench.sh build/linux-bench "$results"
