#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (fuzz preset, clang with ASan and UBSan) and runs each
# one for a short while on a copy of its seed corpus. Seconds per target: $1, or 20.
# Every target runs; a line per target says whether it found a fault, and the input
# that broke a property is left in build/fuzz/. Exits 1 when any target found one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
faults=0
for target in value_text ini_reader module_call parts_call; do
  echo "== fuzz_$target, ${seconds} s"
  work=build/fuzz/corpus-$target
  rm -rf "$work"
  mkdir -p "$work"
  cp fuzz/corpus/$target/* "$work"/
  status=0
  (cd build/fuzz && ./fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="crash-$target-" "corpus-$target" >"fuzz-$target.log" 2>&1) || status=$?
  tail -n 12 "build/fuzz/fuzz-$target.log"
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target: found a fault (exit $status); see build/fuzz/fuzz-$target.log"
    faults=$((faults + 1))
  else
    echo "fuzz_$target: no fault in ${seconds} s"
  fi
done
[ "$faults" -eq 0 ]
