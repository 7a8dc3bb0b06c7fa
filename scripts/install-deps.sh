#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (as root, or with
# sudo). Packages already present are left alone; nothing is downloaded otherwise.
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
  # the configurator page (WebAssembly) and its browser tests; dpkg-dev unpacks sources
  emscripten chromium dpkg-dev nodejs python3
)
test_packages=(
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales hyperfine
  # Windows module, tested under Wine
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  # fuzz targets (libFuzzer, ASan and UBSan runtimes)
  clang libclang-rt-14-dev
  # the host's tests: independent readers of the files it writes
  admesh assimp-utils libxml2-utils unzip python3 nodejs
  # the Blender add-on's tests, in a headless Blender
  blender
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

# The glTF validator comes from the npm registry. A Node.js from elsewhere may bring
# its own npm (and conflict with Debian's package); Debian's nodejs needs Debian's npm.
[ "$want_web" = 0 ] || command -v npm > /dev/null 2>&1 || packages+=(npm)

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

# The page's module deflates its 3MF files with zlib built from Debian's sources of the
# installed zlib1g, so that they come out byte for byte as the command line's.
zlib_sources=/usr/src/zlib
if [ "$want_web" = 1 ] && [ ! -f "$zlib_sources/deflate.c" ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  version="$(dpkg-query -W -f='${source:Version}' zlib1g)"
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  list=/etc/apt/sources.list.d/torvik-sources.sources
  if [ ! -f "$list" ]; then
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | "${sudo_cmd[@]}" tee "$list" > /dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  unpack="$(mktemp -d)"
  chmod a+rwx "$unpack"  # apt's unprivileged downloader writes there
  (cd "$unpack" && apt-get source -qq "zlib=$version" > /dev/null)
  "${sudo_cmd[@]}" mkdir -p "$(dirname "$zlib_sources")"
  "${sudo_cmd[@]}" mv "$unpack"/zlib-*/ "$zlib_sources"
  rm -rf "$unpack"
fi
