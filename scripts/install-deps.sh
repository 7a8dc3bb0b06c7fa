#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build and the tests need on a Debian machine (as root, or with
# sudo), from the package sources the machine already has, whatever suite its
# installed packages came from. Packages already present are left alone; nothing is
# downloaded otherwise.
set -euo pipefail

# What each job needs. No group named: everything (the test command's need).
#   host  building the module and the command-line host, and running it
#   web   that, and the configurator page's WebAssembly build and its browser
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(all)
host_packages=(
  # build (the linux-release preset configures the tests too)
  cmake ninja-build g++ binutils pkg-config googletest libgtest-dev libgmock-dev
  # the command-line host (CGAL, header-only, for its self-intersection check)
  libpng-dev zlib1g-dev libcgal-dev
)
web_packages=(
  # the configurator page (WebAssembly) and its browser tests; its parts library takes
  # CGAL's and Boost's headers from the host's libcgal-dev
  emscripten chromium nodejs python3
)
test_packages=(
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales hyperfine
  # Windows module, tested under Wine (its parts library takes CGAL's and Boost's
  # headers from the host's libcgal-dev, as the page's does)
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine64
  # fuzz targets (libFuzzer, ASan and UBSan runtimes)
  clang libclang-rt-14-dev
  # the host's tests: independent readers of the files it writes (the outlines: ezdxf,
  # for Debian's Python, Inkscape and librsvg)
  admesh assimp-utils libxml2-utils unzip python3 nodejs python3-ezdxf inkscape librsvg2-bin
  # the outlines in CAD programs: OpenSCAD's import (DXF and SVG), FreeCAD's DXF import
  # (freecadcmd, headless), and Shapely's buffer, an offset of its own for the kerf's
  openscad freecad-python3 python3-shapely
  # the Blender add-on's tests, in a headless Blender; its benchmark's baseline, Blender's
  # bundled Extra Objects add-on, imports numpy
  blender python3-numpy
  # the Python package's wheels (scripts/package-python.sh, Debian's Python with no
  # index) and their test in a fresh virtual environment (pip from ensurepip)
  python3-pip python3-setuptools python3-wheel python3-venv python3-pip-whl python3-setuptools-whl
  # the install rules' tests (man, bash completion) and the Debian package's
  # (dpkg-shlibdeps for its dependencies, lintian)
  man-db bash-completion dpkg-dev lintian
)
packages=("${host_packages[@]}")
want_web=0
for group in "${groups[@]}"; do
  case $group in
    host) ;;
    web) packages+=("${web_packages[@]}"); want_web=1 ;;
    all) packages+=("${web_packages[@]}" "${test_packages[@]}"); want_web=1 ;;
    *) echo "unknown group '$group'; groups: host web"; exit 2 ;;
  esac
done

# The page's three.js and pako, the glTF validator and the browser driver come from
# the npm registry. A Node.js from elsewhere may bring its own npm (and conflict with
# Debian's package); Debian's nodejs needs Debian's npm.
[ "$want_web" = 0 ] || command -v npm > /dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Another package manager (an unattended upgrade, a second terminal) may hold apt's or
# dpkg's lock: wait for it rather than fail, up to TORVIK_APT_WAIT seconds in all.
# apt waits for dpkg's locks itself; the lists' and the cache's lock it does not, so a
# run that failed on a lock is tried again while time is left.
apt_wait=${TORVIK_APT_WAIT:-300}
apt_deadline=$((SECONDS + apt_wait))
apt_get() {
  local log status
  log=$(mktemp)
  while :; do
    status=0
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$((apt_deadline > SECONDS ? apt_deadline - SECONDS : 0))" \
      "$@" 2> "$log" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock\|Unable to acquire\|Unable to lock' "$log"; then
      cat "$log" >&2
      rm -f "$log"
      return "$status"
    fi
    if [ "$SECONDS" -ge "$apt_deadline" ]; then
      cat "$log" >&2
      rm -f "$log"
      echo "install-deps: another package manager still holds its lock after ${apt_wait} s;" \
        "let it finish (or end it) and run this again" >&2
      return 1
    fi
    echo "install-deps: another package manager holds its lock; waiting" >&2
    sleep 5
  done
}

echo "installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
