#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows module file: a PE32+ x86-64 DLL whose export directory is named
# Torvik.kvp and lists exactly PluginExecKV7 and PluginNameKV7, that imports from
# KERNEL32.dll and msvcrt.dll only, and that carries no time stamp.
set -euo pipefail
module=$1
binary=$2
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$binary/CMakeCache.txt")
: "${objdump:=x86_64-w64-mingw32-objdump}"

headers=$("$objdump" -p "$module")
failed=0
fail() { echo "$*"; failed=1; }

grep -q 'file format pei-x86-64' <<<"$headers" || fail "not a PE image for x86-64"
grep -Eq '^Magic[[:space:]]+020b' <<<"$headers" || fail "optional header is not PE32+"
characteristics=$(awk '$1 == "Characteristics" {print $2; exit}' <<<"$headers")
(( 16#${characteristics#0x} & 0x2000 )) || fail "not a DLL (characteristics $characteristics)"

exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {inside = 1; next}
               inside && NF == 0 {inside = 0}
               inside {print $NF}' <<<"$headers" | sort)
[ "$exports" = $'PluginExecKV7\nPluginNameKV7' ] || fail "export list is:" $'\n'"$exports"

export_name=$(awk '$1 == "Name" && NF == 3 {print $3; exit}' <<<"$headers")
[ "$export_name" = "Torvik.kvp" ] || fail "export directory names '$export_name'"

imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -f)
[ "$imports" = $'KERNEL32.dll\nmsvcrt.dll' ] || fail "imports from:" $'\n'"$imports"

# The COFF header's time stamp: 4 bytes at 8 past the PE signature, found at 0x3C.
pe_offset=$(od -An -tu4 -j60 -N4 "$module" | tr -d ' ')
stamp=$(od -An -tu4 -j$((pe_offset + 8)) -N4 "$module" | tr -d ' ')
[ "$stamp" = 0 ] || fail "PE header time stamp is $stamp"
export_stamp=$(awk '/^Time\/Date stamp/ {print $NF; exit}' <<<"$headers")
[ "$export_stamp" = 0 ] || fail "export directory time stamp is $export_stamp"

[ "$failed" = 0 ] || exit 1
echo "PE32+ x86-64 DLL Torvik.kvp; exports: $(echo $exports); imports: $(echo $imports); no time stamp"
