#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packages the add-on a second time from fresh build trees elsewhere and checks that
# the zip has the same bytes as ZIP. Given the modules that the other tests ran, also
# checks that the zipped modules, and the libraries beside them
# (scripts/native-files.txt), hold the same code and data as those and the libraries
# beside those (the package's builds differ from them in their debug information and
# the ELF build id only).
#
# usage: tests/blender/reproducible.sh ZIP [LINUX_MODULE WINDOWS_MODULE]
set -euo pipefail
zip=$(realpath "$1")
tested_linux=${2:+$(realpath "$2")}
tested_windows=${3:+$(realpath "$3")}
cd "$(dirname "$0")/../.."

elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
again=$(TORVIK_PACKAGE_BUILD=$elsewhere/build TORVIK_DIST=$elsewhere/dist \
  bash scripts/package-blender-addon.sh | tail -1)
if ! cmp "$zip" "$again"; then
  unzip -lv "$zip" > "$elsewhere/first.txt"
  unzip -lv "$again" > "$elsewhere/second.txt"
  diff "$elsewhere/first.txt" "$elsewhere/second.txt" || true
  exit 1
fi
echo "same bytes from fresh build trees: $(sha256sum < "$zip" | cut -d' ' -f1)"

# The contents of every section that is loaded, without the file's name. The ELF
# build id is left out: it is a hash over the whole file, debug information included.
loaded_sections() {
  local objdump=$1 file=$2
  "$objdump" -h "$file" | awk '/ALLOC/ { print prev } { prev = $2 }' | grep -vx '.note.gnu.build-id' |
  while read -r section; do
    "$objdump" -s -j "$section" "$file" | tail -n +4
  done
}
[ -n "$tested_linux" ] || exit 0
unzip -q "$zip" -d "$elsewhere/unpacked"
modules=$elsewhere/unpacked/torvik_blender/torvik/modules
source scripts/package-modules.sh
# Every native file of each platform (scripts/native-files.txt) against the one beside
# the tested module.
for platform in "${package_platforms[@]}"; do
  case $platform in
    linux-x86_64) objdump=objdump tested=$tested_linux ;;
    windows-x86_64) objdump=x86_64-w64-mingw32-objdump tested=$tested_windows ;;
  esac
  while read -r name; do
    if ! diff <(loaded_sections "$objdump" "$modules/$platform/$name") \
              <(loaded_sections "$objdump" "$(dirname "$tested")/$name") > /dev/null; then
      echo "the packaged $platform/$name differs from $(dirname "$tested")/$name in code or data"
      exit 1
    fi
  done < <(native_files "$platform")
done
echo "the packaged modules and the libraries beside them hold the code and data of the tested ones"
