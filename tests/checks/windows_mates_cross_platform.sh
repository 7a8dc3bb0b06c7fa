#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows parts library (under Wine) plans and places the same mates as the Linux
# one: the same ratio, radii, centre distance, phase, clearance and proof, bit for bit,
# for every pair dump_mates knows, from the meshes each platform's module and mesh
# library make. The Linux side is the libraries of a Linux build tree
# (TORVIK_LINUX_BUILD, by default build/linux-release), brought up to date first with
# the Linux build of the same dump program.
set -euo pipefail
binary=$2
cache() { sed -n "s/^$1:[A-Z]*=//p" "$binary/CMakeCache.txt"; }
source=$(cache CMAKE_HOME_DIRECTORY)
wine=$(cache TORVIK_WINE64)
linux_build=${TORVIK_LINUX_BUILD:-$source/build/linux-release}

[ -n "$wine" ] || { echo "no Wine loader configured"; exit 1; }
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  echo "no Linux build tree at $linux_build: configure one (cmake --preset linux-release) or set TORVIK_LINUX_BUILD"
  exit 1
fi
cmake --build "$linux_build" --target dump_mates > /dev/null

linux=$("$linux_build/dump_mates")
windows=$("$wine" "$binary/dump_mates.exe" | tr -d '\r')
placed=$(grep -c "place 0 .* proven 1 " <<<"$linux" || true)
[ "$placed" -ge 3 ] || { echo "only $placed pairs placed and proven on Linux:"; echo "$linux"; exit 1; }
if [ "$linux" != "$windows" ]; then
  echo "the Linux and the Windows parts libraries differ:"
  diff <(echo "$linux") <(echo "$windows") || true
  exit 1
fi
echo "$linux"
echo "$(wc -l <<<"$linux") pairs ($placed placed and proven): Linux and Windows plan and place alike"
