#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How torvik puts its files in place: under output names of every length the file
# system takes (244 to 255 bytes, the temporary name never longer), an output that
# replaces a file keeping that file's mode, and what a killed run left beside the
# outputs removed while every other file stays.
#
# usage: cli_files_test.sh TORVIK WORK_DIRECTORY
set -uo pipefail
torvik=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/tmp" "$work/out"
export TMPDIR=$work/tmp
cd "$work/out"
umask 022

source "$here/checks.sh"

settings=(--set AspectRate=1 --set Type=4 --set Count=16)
"$torvik" "${settings[@]}" -o reference.stl -o reference.svg >/dev/null 2>&1
check test -s reference.stl

echo "== names of 244 to 256 bytes"
for length in $(seq 244 256); do
  mkdir "long-$length"
  stem=$(printf 'w%.0s' $(seq 1 $((length - 4))))
  (cd "long-$length" && "$torvik" "${settings[@]}" -o "$stem.stl" -o "$stem.svg" \
    >../long.txt 2>&1)
  status=$?
  if [ "$length" -le 255 ]; then
    check test "$status" -eq 0
    check cmp -s reference.stl "long-$length/$stem.stl"
    check cmp -s reference.svg "long-$length/$stem.svg"
    check test "$(ls -A "long-$length" | wc -l)" -eq 2
  else
    check test "$status" -eq 1
    check grep -q "^torvik: cannot write $stem.stl: File name too long$" long.txt
    check test -z "$(ls -A "long-$length")"
  fi
done

echo "== a replaced output keeps its mode; a new one gets the umask's"
mkdir modes
for mode in 600 640 444; do
  echo old >"modes/w-$mode.stl"
  echo old >"modes/w-$mode.png"
  chmod "$mode" "modes/w-$mode.stl" "modes/w-$mode.png"
  (cd modes && "$torvik" "${settings[@]}" -o "w-$mode.stl" --preview "w-$mode.png" --size 64x48 \
    >/dev/null 2>&1)
  check test "$(stat -c %a "modes/w-$mode.stl")" = "$mode"
  check test "$(stat -c %a "modes/w-$mode.png")" = "$mode"
  check cmp -s reference.stl "modes/w-$mode.stl"
done
(cd modes && umask 077 && "$torvik" "${settings[@]}" -o new.stl >/dev/null 2>&1)
check test "$(stat -c %a modes/new.stl)" = 600

echo "== a killed run's file is removed by the next run, and nothing else"
mkdir left
# A process id no process has (above PID_MAX_LIMIT), and this shell's, which lives.
kept=(".torvik-tmp-$$-abc123" ".torvik-tmp-2147483644-abc12" ".w.stl.tmp-AbC123" notes.txt)
for name in ".torvik-tmp-2147483644-abc123" "${kept[@]}"; do echo left >"left/$name"; done
(cd left && "$torvik" "${settings[@]}" -o w.stl >/dev/null 2>&1)
check test "$(cd left && ls -A | sort | tr '\n' ' ')" = \
  "$(printf '%s\n' "${kept[@]}" w.stl | sort | tr '\n' ' ')"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
