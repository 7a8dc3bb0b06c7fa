#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The module's own object files (its core's, its value conversions' and the module
# target's) hold no x87 instruction and call no C-library sine, cosine or fused
# multiply-add: every floating-point result comes from SSE2 double arithmetic (and
# fused multiply-add instructions where the processor has them) and the module's own
# sine and cosine, so a grid has the same bits whatever the x87 unit is set to.
set -euo pipefail
binary=$2
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$binary/CMakeCache.txt")
nm=$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$binary/CMakeCache.txt")
: "${objdump:=x86_64-w64-mingw32-objdump}" "${nm:=x86_64-w64-mingw32-nm}"

mapfile -t objects < <(find "$binary/CMakeFiles/torvik_core.dir" "$binary/CMakeFiles/torvik_value_text.dir" \
  "$binary/plugin/CMakeFiles/torvik_module.dir" -name '*.obj' | sort)
# The core alone is a dozen objects: far fewer means the build's layout moved.
[ "${#objects[@]}" -ge 10 ] || { echo "the module's object files were not found under $binary"; exit 1; }

# Every x87 mnemonic starts with f (fld, fstp, fmul, fsin, fninit, fldcw, fwait ...);
# no SSE or general-purpose one does.
x87=$("$objdump" -d --no-show-raw-insn "${objects[@]}" |
  awk -F'\t' '/^[^ \t]+\.obj:/ {split($1, name, ":"); object = name[1]}
              /^[0-9a-f]+ <.*>:$/ {routine = $0}
              NF >= 2 && $2 ~ /^f/ {split($2, word, " "); print object " " routine " " word[1]}')
if [ -n "$x87" ]; then
  echo "x87 instructions in the module's own code:"; echo "$x87"; exit 1
fi

calls=$("$nm" -A -u "${objects[@]}" |
  awk '{print $NF}' | grep -Ex '(sin|cos|tan|sincos|fma)[fl]?|__builtin_(sin|cos|fma).*' | sort -u || true)
if [ -n "$calls" ]; then
  echo "C-library trigonometry or fused multiply-add called by the module's own code:"; echo "$calls"
  "$nm" -A -u "${objects[@]}" | grep -Ew "$(echo $calls | tr ' ' '|')"
  exit 1
fi
echo "${#objects[@]} object files: no x87 instruction, no C-library sine, cosine or fused multiply-add"
