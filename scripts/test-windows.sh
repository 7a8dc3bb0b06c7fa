#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows module and its tests (preset windows-release) and runs them
# under Wine, in a private Wine prefix inside the build tree. One Wine server is kept
# for the whole run, its system processes started before the tests, and it is stopped
# at the end whatever the outcome. TORVIK_WINDOWS_BUILD names another build tree;
# arguments go to ctest (scripts/test.sh asks for a JUnit report).
#
# usage: scripts/test-windows.sh [CTEST ARGUMENTS]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=windows-release
binary=${TORVIK_WINDOWS_BUILD:-$PWD/build/$preset}
jobs=$(nproc)

cmake --preset "$preset" -B "$binary"
cmake --build "$binary" -j "$jobs"

wine=$(sed -n 's/^TORVIK_WINE64:FILEPATH=//p' "$binary/CMakeCache.txt")
[ -x "$wine" ] || { echo "no Wine loader found (wine64)"; exit 1; }
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# Wine spells Windows file names in the Unix locale's encoding: without a UTF-8 one
# (no LANG at all, say) the tests' non-ASCII file names could not exist on disk.
if [ "$(locale charmap 2> /dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi

export WINEPREFIX=$binary/wineprefix
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2> /dev/null || true' EXIT

# Creates the prefix on the first run (no Mono or Gecko wanted) and starts Wine's
# system processes now, so that no test's output pipe is inherited by them.
start=$SECONDS
WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i < /dev/null > "$binary/wineboot.log" 2>&1
echo "Wine prefix ready in $((SECONDS - start)) s: $WINEPREFIX"

# The preset's test settings, on whichever build tree was made above.
ctest --preset "$preset" --test-dir "$binary" -j "$jobs" --no-tests=error "$@"
