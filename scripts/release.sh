#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the release folder, dist/ (VERSION being the project's, CMakeLists.txt):
#   torvik_VERSION_amd64.deb                  the Debian package (scripts/package-deb.sh)
#   torvik-VERSION-py3-none-linux_x86_64.whl  the Python package's wheels
#   torvik-VERSION-py3-none-win_amd64.whl     (scripts/package-python.sh)
#   torvik_blender-VERSION.zip                the Blender add-on (scripts/package-blender-addon.sh)
#   torvik-web-VERSION.zip                    the configurator page, a static site
#   torvik-VERSION-windows-x64.zip            for Windows hosts: the module, the mesh and
#                                             hosts' libraries, the headers, a text for
#                                             their developers (docs/windows-hosts.txt)
#   Each archive carries LICENSE and THIRD-PARTY-NOTICES (the .deb its copyright file).
#   SHA256SUMS                                of each of them
# Two runs on the same commit give the same bytes, wherever the checkout lies: the
# builds map their paths out (scripts/package-modules.sh), every archive carries the
# commit's time (SOURCE_DATE_EPOCH) and fixed permissions, and its members in a fixed
# order. The build trees are those the packages share (build/package/), kept from run
# to run.
#
# usage: scripts/release.sh
# TORVIK_DIST names another folder than dist/, TORVIK_PACKAGE_BUILD another folder for
# the build trees. Prints the release's files, SHA256SUMS last.
set -euo pipefail
# The usual modes, whatever the user's umask: pip takes the modes of a wheel's files from
# it, and dpkg-deb refuses a control folder that it leaves private.
umask 022
cd "$(dirname "$0")/.."
source scripts/package-modules.sh

version=$(project_version)
dist=${TORVIK_DIST:-dist}
mkdir -p "$dist"
export TORVIK_DIST=$dist
export_source_date_epoch
if [ -n "$(git status --porcelain --untracked-files=no 2> /dev/null)" ]; then
  echo "release: the checkout has changes that its last commit does not hold;" \
    "the release is of the files as they are" >&2
fi

deb=$(bash scripts/package-deb.sh | tail -1)
mapfile -t wheels < <(bash scripts/package-python.sh | tail -2)
addon=$(bash scripts/package-blender-addon.sh | tail -1)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# The page: the wasm-release preset's site, built in a tree of its own. Its Release
# build carries no debug information, so no path of the build reaches it.
web_tree=$package_builds/wasm
mkdir -p "$web_tree"
web_tree=$(cd "$web_tree" && pwd)
(cd web && npm ci --no-audit --no-fund --loglevel=error > /dev/null)
cmake --preset wasm-release -B "$web_tree" -DTORVIK_BUILD_TESTS=OFF \
  -DTORVIK_SITE_DIR="$web_tree/site" > /dev/null
# Emscripten's tools find their Node modules there (as the preset's build says).
NODE_PATH=/usr/share/nodejs cmake --build "$web_tree" -j "$package_jobs" --target torvik_site > /dev/null
page=$dist/torvik-web-$version.zip
cp -R "$web_tree/site" "$stage/torvik-web-$version"
cp LICENSE THIRD-PARTY-NOTICES "$stage/torvik-web-$version/"
python3 scripts/zip-folder.py "$page" "$stage/torvik-web-$version"

# For Windows hosts: the Windows native files as the wheel and the add-on carry them.
windows=$stage/torvik-$version-windows-x64
mkdir -p "$windows/include/torvik"
while read -r name; do
  cp "$(package_build_tree windows-x86_64)/$name" "$windows/"
done < <(native_files windows-x86_64)
cp include/torvik/*.h "$windows/include/torvik/"
cp mesh_library/torvik_mesh.def host/torvik_host.def parts_library/torvik_parts.def "$windows/"
sed "s/@VERSION@/$version/" docs/windows-hosts.txt > "$windows/README.txt"
cp LICENSE THIRD-PARTY-NOTICES "$windows/"
windows_zip=$dist/torvik-$version-windows-x64.zip
python3 scripts/zip-folder.py "$windows_zip" "$windows"

release=("$deb" "${wheels[@]}" "$addon" "$page" "$windows_zip")
names=()
for file in "${release[@]}"; do
  [ "$(dirname "$file")" -ef "$dist" ] || { echo "release: $file is not in $dist" >&2; exit 1; }
  names+=("$(basename "$file")")
done
(cd "$dist" && printf '%s\n' "${names[@]}" | LC_ALL=C sort | xargs sha256sum) > "$dist/SHA256SUMS"
printf '%s\n' "${release[@]}" "$dist/SHA256SUMS"
