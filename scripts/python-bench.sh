#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the Python package's way from settings to mesh (Module.build, then
# grid_to_mesh) beside the C++ host's for the same settings (torvik_bench's HostPath),
# the two in turn in one run pinned to one core, and prints their ratios beside the
# target of 3; then whole processes, `import torvik` beside `python3 -c pass` and a
# script writing one STL beside `torvik -o` (bench/python_bench.py).
#
# usage: scripts/python-bench.sh [--rounds R] [--seconds S] [--runs N] [--package FOLDER]
# TORVIK_BENCH_CPU names the core (default: the last one).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux-bench > /dev/null
cmake --build --preset linux-bench -j "${TORVIK_JOBS:-6}" --target bench torvik torvik_module torvik_host torvik_mesh_library
cpu=${TORVIK_BENCH_CPU:-$(($(nproc) - 1))}
taskset -c "$cpu" python3 bench/python_bench.py build/linux-bench "$@"
