#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the add-on tests in Debian's Blender, headless, with a private user folder so
# that neither the user's preferences nor earlier installs take part, in a locale whose
# decimal separator is a comma (the module takes its separator from the environment).
#
# usage: tests/blender/run.sh ZIP TORVIK
#   ZIP     the packaged add-on (scripts/package-blender-addon.sh)
#   TORVIK  the command-line host, for the counts it reports
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "$1")
host=$(realpath "$2")
version=$(sed -n 's/^project(Torvik VERSION \([0-9][0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")

locale -a 2> /dev/null | grep -qix 'de_DE\.utf-\?8' || { echo "needs the de_DE.UTF-8 locale (scripts/test.sh makes it)" >&2; exit 1; }
export LC_ALL=de_DE.UTF-8

user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
export BLENDER_USER_CONFIG=$user/config BLENDER_USER_SCRIPTS=$user/scripts
export BLENDER_USER_DATAFILES=$user/datafiles HOME=$user

blender -b --factory-startup --python-exit-code 1 \
  --python "$here/test_addon.py" -- "$zip" "$host" "$version"
