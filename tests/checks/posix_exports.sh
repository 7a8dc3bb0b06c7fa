#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The module file exports exactly the two entry points, with C linkage.
set -euo pipefail
module=$1
readelf -h "$module" | grep -q "DYN (Shared object file)" || { echo "not an ELF shared object: $module"; exit 1; }
exports=$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtDdBbRrWwVviu]$/ {print $3}' | sort)
expected=$'PluginExecKV7\nPluginNameKV7'
if [ "$exports" != "$expected" ]; then
  echo "unexpected export list:"; echo "$exports"; exit 1
fi
case "$(basename "$module")" in Torvik.kvp) ;; *) echo "module is named $(basename "$module")"; exit 1;; esac
echo "exports: PluginExecKV7 PluginNameKV7"
