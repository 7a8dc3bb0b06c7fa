#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Linux, release"
cmake --preset linux-release
cmake --build --preset linux-release -j "$jobs"
ctest --preset linux-release -j "$jobs"

echo "== Linux, AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset linux-asan
cmake --build --preset linux-asan -j "$jobs"
ctest --preset linux-asan -j "$jobs"
