#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Linking the module from the same objects gives the same bytes: the link command
# that built Torvik.kvp is run twice more into a private directory and all three
# files are compared. (The time stamp, the usual culprit, is checked by windows_pe.)
set -euo pipefail
module=$1
binary=$2
[ -f "$binary/build.ninja" ] || { echo "needs a Ninja build tree: $binary"; exit 1; }
command=$(ninja -C "$binary" -t commands "$(basename "$module")" | tail -n 1)
case "$command" in *" -o $(basename "$module") "*) ;; *) echo "unexpected link command: $command"; exit 1;; esac

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for copy in first second; do
  (cd "$binary" && bash -c "${command/ -o $(basename "$module") / -o $scratch/$copy.kvp }")
done
cmp "$scratch/first.kvp" "$scratch/second.kvp"
cmp "$module" "$scratch/first.kvp"
echo "two relinks and the build's own Torvik.kvp are byte for byte the same ($(stat -c %s "$module") bytes)"
