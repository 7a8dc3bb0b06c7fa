#!/usr/bin/env bash
# Builds the Linux and the Windows module and the hosts' library beside each, and
# packages the Blender add-on with the torvik package and the four files into
# dist/torvik_blender-VERSION.zip, VERSION
# being the project's version (CMakeLists.txt). The same sources give the same bytes,
# wherever they are checked out: the modules are built in trees of their own whose
# debug information names source files relative to the checkout, and the zip holds
# its entries in a fixed order with fixed times and permissions.
#
# usage: scripts/package-blender-addon.sh
# TORVIK_PACKAGE_BUILD names another folder for the two build trees, TORVIK_DIST
# another folder for the zip. Prints the zip's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

builds=${TORVIK_PACKAGE_BUILD:-build/package}
jobs=${TORVIK_JOBS:-6}
source_dir=$PWD

# Configures the preset into its own tree with paths mapped out of the debug
# information, and builds the module and the libraries beside it alone.
build_module() {
  local preset=$1 tree=$2
  mkdir -p "$tree"
  tree=$(cd "$tree" && pwd)
  cmake --preset "$preset" -B "$tree" -DTORVIK_BUILD_TESTS=OFF -DTORVIK_BUILD_HOST=OFF \
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$source_dir=. -ffile-prefix-map=$tree=build" > /dev/null
  cmake --build "$tree" -j "$jobs" --target torvik_module torvik_host torvik_mesh_library > /dev/null
}
linux_build=$builds/linux
windows_build=$builds/windows
build_module linux-release "$linux_build"
build_module windows-release "$windows_build"

version=$(sed -n 's/^project(Torvik VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
dist=${TORVIK_DIST:-dist}
mkdir -p "$dist"
out=$dist/torvik_blender-$version.zip

python3 - "$out" "$version" "$linux_build" "$windows_build" <<'PY'
import os
import re
import sys
import zipfile

out, version, linux_build, windows_build = sys.argv[1:]
entries = {}  # name in the zip -> bytes
with open("python/torvik_blender/__init__.py", encoding="utf-8") as f:
    addon = f.read()
numbers = ", ".join(version.split("."))
addon, stamped = re.subn(r'"version": \([0-9, ]*\)', f'"version": ({numbers})', addon)
assert stamped == 1, "bl_info has no version to stamp"
entries["torvik_blender/__init__.py"] = addon.encode("utf-8")
for name in sorted(os.listdir("python/torvik")):
    if name.endswith(".py"):
        with open(os.path.join("python/torvik", name), "rb") as f:
            entries[f"torvik_blender/torvik/{name}"] = f.read()
# Each platform's module with the libraries the package loads from beside it.
for folder, build, libraries in (("linux-x86_64", linux_build, ("libtorvik_host.so", "libtorvik_mesh.so")),
                                 ("windows-x86_64", windows_build, ("torvik_host.dll", "torvik_mesh.dll"))):
    for name in ("Torvik.kvp", *libraries):
        with open(os.path.join(build, name), "rb") as f:
            entries[f"torvik_blender/torvik/modules/{folder}/{name}"] = f.read()

temporary = out + ".part"
with zipfile.ZipFile(temporary, "w") as archive:
    for name in sorted(entries):
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3  # Unix, so that the permissions below are read
        info.external_attr = 0o644 << 16
        archive.writestr(info, entries[name], compresslevel=9)
os.replace(temporary, out)
PY
echo "$out"
