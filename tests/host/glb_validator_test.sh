#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# glTF binary files checked by the Khronos glTF validator (npm package
# gltf-validator, installed into the work directory on first use). Exits 77, a
# skip, when npm is missing or the package cannot be installed.
#
# usage: glb_validator_test.sh TORVIK WORK_DIRECTORY
set -uo pipefail
torvik=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
validator_version=2.0.0-dev.3.10
mkdir -p "$work/out"
export TMPDIR=$work
if [ ! -f "$work/node_modules/gltf-validator/package.json" ]; then
  command -v npm >/dev/null || { echo "npm not installed: glTF validation skipped"; exit 77; }
  npm install --silent --no-audit --no-fund --prefix "$work" "gltf-validator@$validator_version" ||
    { echo "cannot install gltf-validator: glTF validation skipped"; exit 77; }
fi
cd "$work/out"
export NODE_PATH=$work/node_modules
failures=0
passes=0
# A closed disc and ring in both grids, a faceted band, the wire, and an open wheel.
# (A shape without faces is not written: torvik stops with its reason.)
for settings in "Type=1 Count=8" "AspectRate=1 Type=4 Count=32" "Type=6 Count=4 Crystal=1" \
                "Type=7 Count=16" "Count=32"; do
  sets=()
  for s in $settings; do sets+=(--set "$s"); done
  rm -f shape.glb
  if ! "$torvik" "${sets[@]}" --info -o shape.glb >info.txt; then
    echo "FAIL: torvik $settings"
    failures=$((failures + 1))
    continue
  fi
  vertices=$(awk '$1 == "mesh" { print $2 }' info.txt)
  triangles=$(awk '$1 == "mesh" { print $4 }' info.txt)
  if node "$here/glb_validator.js" shape.glb "$vertices" "$triangles"; then
    passes=$((passes + 1))
  else
    echo "FAIL: $settings"
    failures=$((failures + 1))
  fi
done
# Pairs: a node for each wheel and the animation that turns them together.
for settings in "AspectRate=1 Type=4 Count=24 BigHole=1 --mate 16" "Type=0 Count=12 --mate 8"; do
  sets=()
  for s in $settings; do
    case $s in --mate | [0-9]*) sets+=("$s") ;; *) sets+=(--set "$s") ;; esac
  done
  rm -f pair.glb
  if ! "$torvik" "${sets[@]}" --info -o pair.glb >info.txt; then
    echo "FAIL: torvik $settings"
    failures=$((failures + 1))
    continue
  fi
  vertices=$(awk '$1 == "mesh" || $1 == "matemesh" { n += $2 } END { print n }' info.txt)
  triangles=$(awk '$1 == "mesh" || $1 == "matemesh" { n += $4 } END { print n }' info.txt)
  if node "$here/glb_validator.js" pair.glb "$vertices" "$triangles" 1; then
    passes=$((passes + 1))
  else
    echo "FAIL: $settings"
    failures=$((failures + 1))
  fi
done
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
