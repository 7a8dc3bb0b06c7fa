#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A library of ours for C hosts exports exactly the functions its public header
# declares (each declaration begins with the header's TORVIK_..._API), with C linkage:
# read back from the ELF dynamic symbols, or from the PE export table of the DLL,
# which like the module imports from KERNEL32.dll and msvcrt.dll only.
#
# usage: library_exports.sh LIBRARY HEADER
set -euo pipefail
library=$1
header=$2
expected=$(sed -n 's/^TORVIK_[A-Z]*_API [^(]*[ *]\([A-Za-z0-9_]*\)(.*/\1/p' "$header" | LC_ALL=C sort)
[ -n "$expected" ] || { echo "no exported function declared in $header"; exit 1; }
case "$library" in
  *.dll)
    headers=$(x86_64-w64-mingw32-objdump -p "$library")
    exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {inside = 1; next}
                   inside && NF == 0 {inside = 0}
                   inside {print $NF}' <<<"$headers" | LC_ALL=C sort)
    imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -f)
    if [ "$imports" != $'KERNEL32.dll\nmsvcrt.dll' ]; then
      echo "$library imports from:"; echo "$imports"; exit 1
    fi ;;
  *)
    exports=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtDdBbRrWwVviu]$/ {print $3}' | LC_ALL=C sort) ;;
esac
if [ "$exports" != "$expected" ]; then
  echo "the export list of $library:"; echo "$exports"
  echo "the functions $header declares:"; echo "$expected"
  exit 1
fi
echo "exports:" $exports
