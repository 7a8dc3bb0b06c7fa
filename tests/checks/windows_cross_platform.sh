#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows module (under Wine) and the Linux module leave the same bytes in the
# host's buffer for every settings file of tests/fixtures/corpus: the same reading of
# each file through two different lookups, the same conversions and the same bits
# of every point. The Linux side is the module of a Linux build tree
# (TORVIK_LINUX_BUILD, by default build/linux-release), brought up to date first with
# the Linux build of the same dump program.
set -euo pipefail
module=$1
binary=$2
cache() { sed -n "s/^$1:[A-Z]*=//p" "$binary/CMakeCache.txt"; }
source=$(cache CMAKE_HOME_DIRECTORY)
wine=$(cache TORVIK_WINE64)
corpus=$source/tests/fixtures/corpus
linux_build=${TORVIK_LINUX_BUILD:-$source/build/linux-release}

[ -n "$wine" ] || { echo "no Wine loader configured"; exit 1; }
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  echo "no Linux build tree at $linux_build: configure one (cmake --preset linux-release) or set TORVIK_LINUX_BUILD"
  exit 1
fi
cmake --build "$linux_build" --target torvik_module dump_grids > /dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/linux" "$scratch/windows"
"$linux_build/dump_grids" "$linux_build/Torvik.kvp" "$corpus" "$scratch/linux" > /dev/null
# Z: is the emulator's drive for the root of the file system.
"$wine" "$binary/dump_grids.exe" "Z:$module" "Z:$corpus" "Z:$scratch/windows" > /dev/null

failed=0
count=0
for linux in "$corpus"/*.ini; do
  name=$(basename "$linux").grid
  count=$((count + 1))
  if [ ! -f "$scratch/windows/$name" ] || [ ! -f "$scratch/linux/$name" ]; then
    echo "$name: missing"; failed=1; continue
  fi
  difference=$(cmp "$scratch/linux/$name" "$scratch/windows/$name" || true)
  if [ -n "$difference" ]; then
    byte=$(awk '{sub(",", "", $5); print $5 - 1; exit}' <<<"$difference")
    if [ "$byte" -lt 432 ]; then
      where="header byte $byte"
    else
      point=$(( (byte - 432) % 6168 / 24 ))
      where="row $(( (byte - 432) / 6168 )), slot $point, byte $(( (byte - 432) % 24 ))"
    fi
    echo "$name: Linux and Windows differ first at byte $byte ($where)"
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "$count settings files: the Linux and the Windows module leave the same buffer bytes"
