#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the add-on's operator beside Blender's own gear operator (the bundled Extra
# Objects add-on's mesh.primitive_gear) in one headless Blender, pinned to one core:
# an add and a redo for three shapes, the two operators in turn, and prints the
# ratios (bench/blender_bench.py). Packages the add-on first and installs the zip into
# a private user folder, so that neither the user's preferences nor earlier installs
# take part.
#
# usage: scripts/blender-bench.sh [--rounds R] [--pairs P] [--profile]
# TORVIK_BENCH_CPU names the core (default: the last one).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
zip=$(realpath "$(bash scripts/package-blender-addon.sh | tail -1)")
cpu=${TORVIK_BENCH_CPU:-$(($(nproc) - 1))}

user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
export BLENDER_USER_CONFIG=$user/config BLENDER_USER_SCRIPTS=$user/scripts
export BLENDER_USER_DATAFILES=$user/datafiles HOME=$user

taskset -c "$cpu" blender -b --factory-startup --python-exit-code 1 \
  --python bench/blender_bench.py -- "$zip" "$@"
