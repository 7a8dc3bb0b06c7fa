#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linux module reads odd settings files as the Windows module does through the
# platform's own lookup (under Wine): a few thousand generated files of the shapes
# where two readings part (tests/support/odd_settings_main.cpp), each called through
# both modules, whose buffers must agree byte for byte. A difference prints the
# file. TORVIK_ODD_SETTINGS_SEED and TORVIK_ODD_SETTINGS_COUNT pick other files; the
# Linux side is the module of a Linux build tree (TORVIK_LINUX_BUILD, by default
# build/linux-release), brought up to date first.
set -euo pipefail
module=$1
binary=$2
cache() { sed -n "s/^$1:[A-Z]*=//p" "$binary/CMakeCache.txt"; }
source=$(cache CMAKE_HOME_DIRECTORY)
wine=$(cache TORVIK_WINE64)
linux_build=${TORVIK_LINUX_BUILD:-$source/build/linux-release}
seed=${TORVIK_ODD_SETTINGS_SEED:-20261220}
count=${TORVIK_ODD_SETTINGS_COUNT:-3000}

[ -n "$wine" ] || { echo "no Wine loader configured"; exit 1; }
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  echo "no Linux build tree at $linux_build: configure one (cmake --preset linux-release) or set TORVIK_LINUX_BUILD"
  exit 1
fi
cmake --build "$linux_build" --target torvik_module dump_grids odd_settings > /dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/files"
"$linux_build/odd_settings" "$seed" "$count" "$scratch/files"

"$linux_build/dump_grids" "$linux_build/Torvik.kvp" "$scratch/files" - > "$scratch/linux.txt"
# Z: is the emulator's drive for the root of the file system.
"$wine" "$binary/dump_grids.exe" "Z:$module" "Z:$scratch/files" - | tr -d '\r' > "$scratch/windows.txt"

if [ "$(wc -l < "$scratch/windows.txt")" -ne "$count" ]; then
  echo "the Windows module gave $(wc -l < "$scratch/windows.txt") of $count buffers"
  exit 1
fi
# BigHole carries from call to call, so one misread file may change later buffers:
# the first few differences are shown, the earliest first.
differences=$(diff "$scratch/linux.txt" "$scratch/windows.txt" | sed -n 's/^< \([^ ]*\) .*/\1/p' || true)
if [ -n "$differences" ]; then
  echo "$(wc -l <<<"$differences") of $count odd settings files (seed $seed) give other buffers on Linux and Windows; the first:"
  for name in $(head -n 5 <<<"$differences"); do
    echo "== $name:"
    od -A d -c "$scratch/files/$name" | head -n 40
  done
  exit 1
fi
echo "$count odd settings files (seed $seed): the Linux and the Windows module leave the same buffer bytes"
