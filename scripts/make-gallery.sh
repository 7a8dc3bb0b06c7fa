#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the gallery: one preview of each settings file in examples/ (one per
# profile type) into docs/gallery/ under the same name, and the spur ring's outline
# into docs/outlines/, made by the command-line host from the build given (default:
# the linux-release build; it is built first when missing).
#
# usage: scripts/make-gallery.sh [PATH/TO/torvik]
set -euo pipefail
cd "$(dirname "$0")/.."

torvik=${1:-build/linux-release/torvik}
if [ ! -x "$torvik" ]; then
  cmake --preset linux-release
  cmake --build --preset linux-release --target torvik
fi

mkdir -p docs/gallery
for settings in examples/*.ini; do
  name=$(basename "$settings" .ini)
  # --strict: an example whose text the module would not read is a broken example.
  "$torvik" "$settings" --strict --preview "docs/gallery/$name.png" --size 480x360 >/dev/null
  echo "docs/gallery/$name.png"
done

# The flat parts of docs/cli.md: the spur ring's outline as a laser cutter takes it, the same
# with its measures, and a pair.
mkdir -p docs/outlines
ring=examples/type-3-spur-ring.ini
"$torvik" "$ring" --strict -o docs/outlines/spur-ring.svg -o docs/outlines/spur-ring.dxf >/dev/null
"$torvik" "$ring" --strict --annotate -o docs/outlines/spur-ring-annotated.svg >/dev/null
# And with a mate of 12 teeth beside it, a pair to cut from one sheet.
"$torvik" "$ring" --strict --mate 12 --mate-layout print -o docs/outlines/spur-ring-pair.svg >/dev/null
# And as a laser's path for a kerf of 0.15 mm, the kerf noted.
"$torvik" "$ring" --strict --kerf 0.15 --annotate -o docs/outlines/spur-ring-kerf.svg >/dev/null
echo docs/outlines/spur-ring.svg docs/outlines/spur-ring.dxf docs/outlines/spur-ring-annotated.svg \
  docs/outlines/spur-ring-pair.svg docs/outlines/spur-ring-kerf.svg

# The front page's bored pair: a helical disc with a keyway and its mate on a D-shaft,
# laid out for a printer's plate so that both bores show.
"$torvik" --set AspectRate=1 --set Type=1 --set Count=24 --scale 20 --width 8 --bore 8:key=2x1 \
  --mate 12 --mate-bore 5:flat=4.5 --mate-layout print --preview docs/bored-pair.png --size 800x500 >/dev/null
echo docs/bored-pair.png
