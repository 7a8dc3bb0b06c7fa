#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Linux and the Windows module and the libraries that go beside each
# (scripts/native-files.txt, in the build trees scripts/package-modules.sh shares with
# the add-on's zip), and writes one wheel of the torvik package per platform into
# dist/: torvik-VERSION-py3-none-linux_x86_64.whl and torvik-VERSION-py3-none-win_amd64.whl,
# VERSION being the project's (CMakeLists.txt). Each carries its own platform's folder
# torvik/modules/<platform>/ alone.
#
# The wheels are built by Debian's Python (/usr/bin/python3, with python3-pip,
# python3-setuptools and python3-wheel; not whatever python3 comes first on PATH)
# through pip with no index and no build isolation: nothing is downloaded. They are
# reproducible: their entries carry the time of the checkout's last commit
# (SOURCE_DATE_EPOCH), fixed permissions and a fixed order, so the same sources give
# the same bytes.
#
# usage: scripts/package-python.sh
# TORVIK_DIST names another folder for the wheels, TORVIK_PACKAGE_BUILD another folder
# for the two build trees, TORVIK_PYTHON another Python to build with. Prints the
# wheels' paths last, the Linux one first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/package-modules.sh

python=${TORVIK_PYTHON:-/usr/bin/python3}
build_packaged_modules
version=$(project_version)
dist=${TORVIK_DIST:-dist}
mkdir -p "$dist"
export_source_date_epoch

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
wheels=()
for platform in "${package_platforms[@]}"; do
  # A copy of the package's project with this platform's native files alone, so the
  # wheel holds no other and setup.py reads its tag from the one folder.
  project=$stage/$platform
  mkdir -p "$project/torvik/modules/$platform"
  cp python/pyproject.toml python/setup.py "$project/"
  # Its licence files, which the wheel carries under .dist-info/licenses/ (setup.py).
  cp LICENSE THIRD-PARTY-NOTICES "$project/"
  cp python/torvik/*.py "$project/torvik/"
  while read -r name; do
    cp "$(package_build_tree "$platform")/$name" "$project/torvik/modules/$platform/"
  done < <(native_files "$platform")
  find "$project" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  # Nothing of the user's pip configuration or Python path reaches the build.
  env -u PYTHONPATH PIP_CONFIG_FILE=/dev/null PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONNOUSERSITE=1 \
    PYTHONDONTWRITEBYTECODE=1 TORVIK_VERSION="$version" \
    "$python" -m pip wheel --quiet --no-build-isolation --no-deps --no-index --no-cache-dir \
    --wheel-dir "$stage/wheel-$platform" "$project" >&2
  wheel=$(echo "$stage/wheel-$platform"/*.whl)
  [ -f "$wheel" ] || { echo "pip made no wheel for $platform" >&2; exit 1; }
  wheels+=("$dist/${wheel##*/}")
  mv "$wheel" "$dist/"
done
printf '%s\n' "${wheels[@]}"
