#!/usr/bin/env bash
# The hosts' library exports exactly the functions of include/torvik/torvik_host.h,
# with C linkage: read back from the ELF dynamic symbols, or from the PE export table
# of the DLL, which like the module imports from KERNEL32.dll and msvcrt.dll only.
set -euo pipefail
library=$1
expected=$'TorvikCheckSettingsFile\nTorvikFreeMesh\nTorvikGridToMesh\nTorvikMeasureMesh'
case "$library" in
  *.dll)
    headers=$(x86_64-w64-mingw32-objdump -p "$library")
    exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {inside = 1; next}
                   inside && NF == 0 {inside = 0}
                   inside {print $NF}' <<<"$headers" | sort)
    imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -f)
    if [ "$imports" != $'KERNEL32.dll\nmsvcrt.dll' ]; then
      echo "$library imports from:"; echo "$imports"; exit 1
    fi ;;
  *)
    exports=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtDdBbRrWwVviu]$/ {print $3}' | sort) ;;
esac
if [ "$exports" != "$expected" ]; then
  echo "unexpected export list of $library:"; echo "$exports"; exit 1
fi
echo "exports:" $exports
