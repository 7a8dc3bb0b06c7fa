#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test.
#
# usage: scripts/test.sh [PHASE]...
#   linux    the Linux release build and its tests
#   asan     the Linux build under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     a short libFuzzer session per target (clang, ASan, UBSan)
#   windows  the Windows x64 build and its tests under Wine
#   python   the torvik Python package through the Linux module
#   blender  the Blender add-on's zip, in a headless Blender, and its rebuild
#   web      the WebAssembly build: its tests under Node, the page in Debian's Chromium
# With no phase, all of them in that order. One test of a phase:
#   ctest --preset linux-release -R NAME
set -euo pipefail
cd "$(dirname "$0")/.."

all_phases=(linux asan fuzz windows python blender web)
phases=("$@")
[ ${#phases[@]} -gt 0 ] || phases=("${all_phases[@]}")
for phase in "${phases[@]}"; do
  case " ${all_phases[*]} " in
    *" $phase "*) ;;
    *) echo "unknown phase '$phase'; phases: ${all_phases[*]}"; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
jobs=$(nproc)

# A comma locale for the decimal separator tests, made with the same rights as the
# installs.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

# Builds only the given targets of a preset (the Python and Blender phases need the
# module and the command-line host, not the whole tree).
build_targets() {
  local preset=$1
  shift
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$@"
}

for phase in "${phases[@]}"; do
  case $phase in
    linux)
      echo "== Linux, release"
      run_preset linux-release ;;
    asan)
      echo "== Linux, AddressSanitizer and UndefinedBehaviorSanitizer"
      run_preset linux-asan ;;
    fuzz)
      echo "== Fuzz targets (clang, ASan, UBSan), 20 s each"
      bash scripts/fuzz-short.sh 20 ;;
    windows)
      echo "== Windows x64, under Wine"
      bash scripts/test-windows.sh ;;
    python)
      echo "== Python package, through the Linux module"
      build_targets linux-release torvik_module torvik
      python3 -m unittest discover -s tests/python ;;
    blender)
      echo "== Blender add-on, in a headless Blender"
      build_targets linux-release torvik_module torvik
      build_targets windows-release torvik_module
      addon_zip=$(bash scripts/package-blender-addon.sh | tail -1)
      bash tests/blender/run.sh "$addon_zip" build/linux-release/torvik
      bash tests/blender/reproducible.sh "$addon_zip" build/linux-release/Torvik.kvp build/windows-release/Torvik.kvp ;;
    web)
      echo "== WebAssembly and the configurator page"
      # The page's files are compared with those of the Linux torvik.
      build_targets linux-release torvik_module torvik
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
      bash scripts/serve-web.sh --build
      ctest --preset wasm-release ;;
  esac
done
