# SPDX-License-Identifier: MIT
# Sourced by the packaging scripts (package-blender-addon.sh, package-python.sh), from
# the top of the checkout: builds the Linux and the Windows module with the libraries
# that go beside them (scripts/native-files.txt) in build trees of their own, whose
# debug information names source files relative to the checkout, so that the same
# sources give the same bytes wherever they are checked out.
#
# TORVIK_PACKAGE_BUILD names another folder for the two build trees (default
# build/package, shared by both scripts), TORVIK_JOBS the build's parallel jobs.

package_builds=${TORVIK_PACKAGE_BUILD:-build/package}
package_jobs=${TORVIK_JOBS:-6}
native_files_list=scripts/native-files.txt
# The platforms a package has a folder for, in the list's column order.
package_platforms=(linux-x86_64 windows-x86_64)

# The project's version, from CMakeLists.txt's project(Torvik VERSION x.y.z).
project_version() {
  local version
  version=$(sed -n 's/^project(Torvik VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
  [ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; return 1; }
  echo "$version"
}

# Exports SOURCE_DATE_EPOCH: the last commit's time, or outside a checkout the
# earliest a zip entry (or the wheels) can carry. Every file time of a package is
# taken from it, and the man page's date when the tree is configured.
export_source_date_epoch() {
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2> /dev/null || echo 315532800)
  export SOURCE_DATE_EPOCH
}

# The lines of the native files list, comments and blank lines left out.
native_file_lines() {
  sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$native_files_list"
}

# The column of PLATFORM (linux-x86_64 or windows-x86_64) in the list.
native_column() {
  case $1 in
    linux-x86_64) echo 2 ;;
    windows-x86_64) echo 3 ;;
    *) echo "no platform '$1'; platforms: ${package_platforms[*]}" >&2; return 1 ;;
  esac
}

# The CMake targets that build the native files of PLATFORM.
native_targets() {
  local column
  column=$(native_column "$1") || return 1
  native_file_lines | awk -v c="$column" '$c != "-" { print $1 }'
}

# The native files of PLATFORM, one a line.
native_files() {
  local column
  column=$(native_column "$1") || return 1
  native_file_lines | awk -v c="$column" '$c != "-" { print $c }'
}

# The build tree of PLATFORM's native files.
package_build_tree() {
  echo "$package_builds/${1%%-*}"
}

# Configures PRESET into TREE, without the tests, with paths mapped out of the debug
# information; further arguments go to cmake. Prints TREE's absolute path.
configure_package_tree() {
  local preset=$1 tree=$2 source_dir=$PWD
  shift 2
  mkdir -p "$tree"
  tree=$(cd "$tree" && pwd)
  cmake --preset "$preset" -B "$tree" -DTORVIK_BUILD_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$source_dir=. -ffile-prefix-map=$tree=build" "$@" > /dev/null
  echo "$tree"
}

# Configures PRESET into TREE as above and builds PLATFORM's native files' targets
# alone. Linux configures the host, among whose targets the parts library lies; Windows
# builds the parts library without it.
build_package_tree() {
  local preset=$1 platform=$3 tree targets host=OFF
  [ "$platform" != linux-x86_64 ] || host=ON
  tree=$(configure_package_tree "$preset" "$2" -DTORVIK_BUILD_HOST=$host)
  mapfile -t targets < <(native_targets "$platform")
  cmake --build "$tree" -j "$package_jobs" --target "${targets[@]}" > /dev/null
}

# Builds both platforms' native files; package_build_tree names where they are.
build_packaged_modules() {
  build_package_tree linux-release "$(package_build_tree linux-x86_64)" linux-x86_64
  build_package_tree windows-release "$(package_build_tree windows-x86_64)" windows-x86_64
}
