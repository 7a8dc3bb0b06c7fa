#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package dist/torvik_VERSION_amd64.deb, VERSION being the project's
# (CMakeLists.txt): what `cmake --install` puts under /usr (cmake/TorvikInstall.cmake:
# torvik on PATH, the module and the libraries beside it, the headers, the CMake
# package, torvik.pc, the Python package for Debian's python3, the man page, the bash
# completion, the examples), stripped as Debian strips, with the copyright file, a changelog and the
# maintainer scripts of packaging/debian/, and the dependencies dpkg-shlibdeps finds.
#
# The Linux build with the command line is made in a tree of its own beside the
# modules' (scripts/package-modules.sh), with paths mapped out of it, so that the same
# sources give the same bytes wherever they are checked out: every file carries the
# time of the checkout's last commit (SOURCE_DATE_EPOCH) and fixed permissions, and
# dpkg-deb sorts the archive's members. Needs no root: dpkg-deb makes root the owner.
#
# usage: scripts/package-deb.sh
# TORVIK_DIST names another folder for the package, TORVIK_PACKAGE_BUILD another
# folder for the build trees. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/package-modules.sh

version=$(project_version)
dist=${TORVIK_DIST:-dist}
mkdir -p "$dist"
export_source_date_epoch

tree=$(configure_package_tree linux-release "$package_builds/linux-host" -DTORVIK_BUILD_HOST=ON \
  -DCMAKE_INSTALL_PREFIX=/usr)
cmake --build "$tree" -j "$package_jobs" > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps reads the package's name from debian/control and wants the files
# under debian/PACKAGE/.
root=$work/debian/torvik
DESTDIR=$root cmake --install "$tree" > /dev/null
# Stripped as Debian's own packages are (dh_strip): no debug information, no comment
# sections, and of the libraries only the symbols a loader needs.
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/torvik"
find "$root/usr/lib" -type f \( -name '*.so' -o -name '*.kvp' \) \
  -exec strip --remove-section=.comment --remove-section=.note --strip-unneeded {} +
doc=$root/usr/share/doc/torvik
gzip -9n "$root/usr/share/man/man1/torvik.1"
install -m 644 packaging/debian/copyright "$doc/copyright"
changelog_date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$changelog_date/" packaging/debian/changelog.in |
  gzip -9n > "$doc/changelog.gz"

# Fixed permissions: programs and maintainer scripts 755, every other file 644.
find "$root" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
chmod 755 "$root/usr/bin/torvik"

printf 'Source: torvik\n\nPackage: torvik\nArchitecture: any\n' > "$work/debian/control"
mapfile -t binaries < <(cd "$work" && find debian/torvik/usr/bin debian/torvik/usr/lib -type f \
  \( -name torvik -o -name '*.so' -o -name '*.kvp' \) | sort)
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" 2> "$work/shlibdeps.log") ||
  { cat "$work/shlibdeps.log" >&2; exit 1; }
depends="${shlibs#shlibs:Depends=}, python3:any"
# As dpkg-gencontrol counts it: each file in KiB, rounded up, and one for each folder
# or link.
installed_size=$(find "$root" -mindepth 1 \( -type f -printf '%s\n' \) -o -printf '1024\n' |
  awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')

mkdir -p "$root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@DEPENDS@/$depends/" \
  packaging/debian/control.in > "$root/DEBIAN/control"
install -m 755 packaging/debian/postinst packaging/debian/prerm "$root/DEBIAN/"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) > "$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

out=$dist/torvik_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" "$out.part" > /dev/null
mv "$out.part" "$out"
echo "$out"
