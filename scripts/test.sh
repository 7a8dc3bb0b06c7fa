#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds every configuration and runs every test. Every
# phase runs, whatever an earlier one gave; the last line adds up the tests of all of
# them ("N passed, N failed", then ", N skipped" when any were), and the exit status is
# non-zero when any failed.
#
# usage: scripts/test.sh [PHASE]...
#   linux    the Linux release build and its tests
#   asan     the Linux build under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     a short libFuzzer session per target (clang, ASan, UBSan)
#   windows  the Windows x64 build and its tests under Wine
#   python   the torvik Python package through the Linux module, and its wheels
#            (docs/python.md's install commands, in a fresh virtual environment)
#   blender  the Blender add-on's zip, in a headless Blender, and its rebuild
#   web      the WebAssembly build: its tests under Node, the page in Debian's Chromium
#   package  the install rules (a C host built against an installed prefix with CMake
#            and with pkg-config, the man page, the bash completion), the Debian
#            package (lintian, installed on this machine and purged) and the release
#            folder, twice, for the same bytes
# With no phase, all of them in that order. One test of a phase:
#   ctest --preset linux-release -R NAME
# Under CI (CI set in the environment) a compiler warning in the project's own code
# is an error.
set -euo pipefail
cd "$(dirname "$0")/.."
# native_targets: the module and the libraries beside it (scripts/native-files.txt).
source scripts/package-modules.sh

all_phases=(linux asan fuzz windows python blender web package)
results=$PWD/build/test-results
jobs=$(nproc)
# Every preset reads this (CMakePresets.json).
[ -z "${CI:-}" ] || export TORVIK_WARNINGS_AS_ERRORS=ON

# What a phase ran goes into $results/NAME.counts as "PASSED FAILED SKIPPED".
counts() { python3 scripts/test_counts.py "$@"; }

run_preset() {
  local preset=$1 status=0
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --output-junit "$results/$preset.xml" \
    --test-output-size-passed 1048576 || status=$?
  counts junit "$results/$preset.xml" > "$results/$preset.counts"
  return "$status"
}

# Builds only the given targets of a preset (the Python and Blender phases need the
# module and the command-line host, not the whole tree).
build_targets() {
  local preset=$1
  shift
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$@"
}

# Runs a Python unittest suite (its command), keeping its output for the count.
run_unittest() {
  local name=$1 status=0
  shift
  "$@" 2>&1 | tee "$results/$name.log" || status=$?
  counts unittest "$results/$name.log" > "$results/$name.counts"
  return "$status"
}

run_phase() {
  case $1 in
    linux)
      echo "== Linux, release"
      run_preset linux-release ;;
    asan)
      echo "== Linux, AddressSanitizer and UndefinedBehaviorSanitizer"
      run_preset linux-asan ;;
    fuzz)
      echo "== Fuzz targets (clang, ASan, UBSan), 20 s each"
      local status=0
      bash scripts/fuzz-short.sh 20 | tee "$results/fuzz.log" || status=$?
      echo "$(grep -c '^fuzz_[a-z_]*: no fault' "$results/fuzz.log") $(grep -c '^fuzz_[a-z_]*: found a fault' "$results/fuzz.log") 0" \
        > "$results/fuzz.counts"
      return "$status" ;;
    windows)
      echo "== Windows x64, under Wine"
      local status=0
      bash scripts/test-windows.sh \
        --output-junit "$results/windows-release.xml" --test-output-size-passed 1048576 || status=$?
      counts junit "$results/windows-release.xml" > "$results/windows-release.counts"
      return "$status" ;;
    python)
      echo "== Python package, through the Linux module, and its wheels"
      build_targets linux-release $(native_targets linux-x86_64) torvik
      local status=0
      run_unittest python python3 -m unittest discover -s tests/python || status=$?
      # Builds both wheels (both modules) and installs the Linux one in a fresh
      # environment of Debian's Python.
      run_unittest wheel python3 -m unittest discover -s tests/wheel -v || status=$?
      return "$status" ;;
    blender)
      echo "== Blender add-on, in a headless Blender"
      build_targets linux-release $(native_targets linux-x86_64) torvik
      build_targets windows-release $(native_targets windows-x86_64)
      local addon_zip status=0
      addon_zip=$(bash scripts/package-blender-addon.sh | tail -1)
      run_unittest blender bash tests/blender/run.sh "$addon_zip" build/linux-release/torvik || status=$?
      # Its extension manifest and licence files, read by the system Python (tomllib).
      run_unittest blender-manifest /usr/bin/python3 tests/blender/test_manifest.py "$addon_zip" || status=$?
      if bash tests/blender/reproducible.sh "$addon_zip" build/linux-release/Torvik.kvp build/windows-release/Torvik.kvp; then
        echo "1 0 0" > "$results/blender-reproducible.counts"
      else
        echo "0 1 0" > "$results/blender-reproducible.counts"
        status=1
      fi
      return "$status" ;;
    web)
      echo "== WebAssembly and the configurator page"
      # The page's files are compared with those of the Linux torvik.
      build_targets linux-release torvik_module torvik
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
      bash scripts/serve-web.sh --build
      local status=0
      ctest --preset wasm-release --output-junit "$results/wasm-release.xml" \
        --test-output-size-passed 1048576 || status=$?
      counts junit "$results/wasm-release.xml" > "$results/wasm-release.counts"
      return "$status" ;;
    package)
      echo "== Install rules, the Debian package and the release folder"
      build_targets linux-release $(native_targets linux-x86_64) torvik torvik_man_page_file
      local status=0
      run_unittest install python3 -m unittest discover -s tests/install -v || status=$?
      # Writes dist/ (scripts/release.sh) twice, installs the .deb on this machine as
      # root and purges it.
      run_unittest release python3 -m unittest discover -s tests/release -v || status=$?
      return "$status" ;;
  esac
}

# One phase in a process of its own, so that its first failing step ends it.
if [ "${1:-}" = --phase ]; then
  run_phase "$2"
  exit
fi

phases=("$@")
[ ${#phases[@]} -gt 0 ] || phases=("${all_phases[@]}")
for phase in "${phases[@]}"; do
  case " ${all_phases[*]} " in
    *" $phase "*) ;;
    *) echo "unknown phase '$phase'; phases: ${all_phases[*]}"; exit 2 ;;
  esac
done

rm -rf "$results"
mkdir -p "$results"
if ! bash scripts/install-deps.sh; then
  echo "the packages the tests need could not be installed"
  echo "0 passed, 1 failed"
  exit 1
fi

# A comma locale for the decimal separator tests, made with the same rights as the
# installs.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

failures() { find "$results" -name '*.counts' -exec cat {} + | awk '{ failed += $2 } END { print failed + 0 }'; }
broken=()
for phase in "${phases[@]}"; do
  before=$(failures)
  status=0
  bash "$0" --phase "$phase" || status=$?
  if [ "$status" -ne 0 ]; then
    broken+=("$phase")
    # A phase that stopped before its tests could tell (a build that failed, say)
    # counts as one failure.
    [ "$(failures)" -gt "$before" ] || echo "0 1 0" > "$results/$phase-unfinished.counts"
  fi
done

echo
[ ${#broken[@]} -eq 0 ] || echo "phases that failed: ${broken[*]}"
counts summary "$results"
