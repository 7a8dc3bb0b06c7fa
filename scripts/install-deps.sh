#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (as root, or with
# sudo). Packages already present are left alone; nothing is downloaded otherwise.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ binutils pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales hyperfine
  # Windows module, tested under Wine
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  # fuzz targets (libFuzzer, ASan and UBSan runtimes)
  clang libclang-rt-14-dev
  # the command-line host (CGAL, header-only, for its self-intersection check)
  libpng-dev zlib1g-dev libcgal-dev
  # its tests: independent readers of the files it writes
  admesh assimp-utils libxml2-utils unzip python3 nodejs
  # the Blender add-on's tests, in a headless Blender
  blender
)

# The glTF validator comes from the npm registry. A Node.js from elsewhere may bring
# its own npm (and conflict with Debian's package); Debian's nodejs needs Debian's npm.
command -v npm > /dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
