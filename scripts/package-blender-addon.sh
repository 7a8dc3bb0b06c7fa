#!/usr/bin/env bash
# Builds the Linux and the Windows module and packages the Blender add-on with the
# torvik package and both module files into dist/torvik_blender-VERSION.zip, VERSION
# being the project's version (CMakeLists.txt). The same sources give the same bytes:
# entries in a fixed order with fixed times and permissions.
#
# usage: scripts/package-blender-addon.sh
# TORVIK_LINUX_BUILD and TORVIK_WINDOWS_BUILD name other build trees of the two presets.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${TORVIK_LINUX_BUILD:-build/linux-release}
windows_build=${TORVIK_WINDOWS_BUILD:-build/windows-release}
jobs=${TORVIK_JOBS:-6}

cmake --preset linux-release -B "$linux_build" > /dev/null
cmake --build "$linux_build" -j "$jobs" --target torvik_module
cmake --preset windows-release -B "$windows_build" > /dev/null
cmake --build "$windows_build" -j "$jobs" --target torvik_module

version=$(sed -n 's/^project(Torvik VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
mkdir -p dist
out=dist/torvik_blender-$version.zip

python3 - "$out" "$version" "$linux_build/Torvik.kvp" "$windows_build/Torvik.kvp" <<'PY'
import os
import re
import sys
import zipfile

out, version, linux_module, windows_module = sys.argv[1:]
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
for folder, module in (("linux-x86_64", linux_module), ("windows-x86_64", windows_module)):
    with open(module, "rb") as f:
        entries[f"torvik_blender/torvik/modules/{folder}/Torvik.kvp"] = f.read()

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
