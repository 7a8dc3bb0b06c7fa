#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Linux and the Windows module and the libraries that go beside each
# (scripts/native-files.txt), and packages the Blender add-on with the torvik package,
# those files, its extension manifest (blender_manifest.toml, for Blender 4.2 and later),
# LICENSE and THIRD-PARTY-NOTICES into dist/torvik_blender-VERSION.zip, VERSION being the project's
# version (CMakeLists.txt). The same sources give the same bytes, wherever they are
# checked out: the modules are built in trees of their own whose debug information
# names source files relative to the checkout (scripts/package-modules.sh, shared
# with the wheels' script), and the zip holds its entries in a fixed order with fixed
# times and permissions.
#
# usage: scripts/package-blender-addon.sh
# TORVIK_PACKAGE_BUILD names another folder for the two build trees, TORVIK_DIST
# another folder for the zip. Prints the zip's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/package-modules.sh

build_packaged_modules
version=$(project_version)
dist=${TORVIK_DIST:-dist}
mkdir -p "$dist"
out=$dist/torvik_blender-$version.zip

# Each platform's native files, as pairs: its place under torvik/modules/, the built file.
native=()
for platform in "${package_platforms[@]}"; do
  while read -r name; do
    native+=("$platform/$name" "$(package_build_tree "$platform")/$name")
  done < <(native_files "$platform")
done

python3 - "$out" "$version" "${native[@]}" <<'PY'
import os
import re
import sys
import zipfile

out, version = sys.argv[1:3]
native = sys.argv[3:]
entries = {}  # name in the zip -> bytes
with open("python/torvik_blender/__init__.py", encoding="utf-8") as f:
    addon = f.read()
numbers = ", ".join(version.split("."))
addon, stamped = re.subn(r'"version": \([0-9, ]*\)', f'"version": ({numbers})', addon)
assert stamped == 1, "bl_info has no version to stamp"
entries["torvik_blender/__init__.py"] = addon.encode("utf-8")
# The manifest that Blender 4.2 and later install an extension by, at the same version.
with open("python/torvik_blender/blender_manifest.toml", encoding="utf-8") as f:
    manifest = f.read()
manifest, stamped = re.subn(r'^version = "[0-9.]*"$', f'version = "{version}"', manifest, flags=re.MULTILINE)
assert stamped == 1, "the manifest has no version to stamp"
entries["torvik_blender/blender_manifest.toml"] = manifest.encode("utf-8")
# The licence and the notices of what the native files hold.
for name in ("LICENSE", "THIRD-PARTY-NOTICES"):
    with open(name, "rb") as f:
        entries[f"torvik_blender/{name}"] = f.read()
for name in sorted(os.listdir("python/torvik")):
    if name.endswith(".py"):
        with open(os.path.join("python/torvik", name), "rb") as f:
            entries[f"torvik_blender/torvik/{name}"] = f.read()
# Each platform's module and the package's libraries, in the folder the package loads them from.
for place, built in zip(native[0::2], native[1::2]):
    with open(built, "rb") as f:
        entries[f"torvik_blender/torvik/modules/{place}"] = f.read()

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
