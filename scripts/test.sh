#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

# A comma locale for the decimal separator tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

echo "== Linux, release"
cmake --preset linux-release
cmake --build --preset linux-release -j "$jobs"
ctest --preset linux-release -j "$jobs"

echo "== Linux, AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset linux-asan
cmake --build --preset linux-asan -j "$jobs"
ctest --preset linux-asan -j "$jobs"

echo "== Fuzz targets (clang, ASan, UBSan), 20 s each"
bash scripts/fuzz-short.sh 20

if [ -f scripts/test-windows.sh ]; then
  echo "== Windows x64, under Wine"
  bash scripts/test-windows.sh
fi

echo "== Python package, through the Linux module"
python3 -m unittest discover -s tests/python

echo "== Blender add-on, in a headless Blender"
addon_zip=$(bash scripts/package-blender-addon.sh | tail -1)
bash tests/blender/run.sh "$addon_zip" build/linux-release/torvik
bash tests/blender/reproducible.sh "$addon_zip" build/linux-release/Torvik.kvp build/windows-release/Torvik.kvp
