#!/usr/bin/env bash
# Renders the gallery: one preview of each of the eight profile types into
# docs/gallery/, made by the command-line host from the build given (default: the
# linux-release build; it is built first when missing).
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
# Type, file name, extra settings. Sixteen teeth in the 129-row grid close every
# shape; the helical and herringbone rings show the large round bore, the spur
# ring the small faceted one.
shapes=(
  "0 type-0-spur-disc"
  "1 type-1-helical-disc"
  "2 type-2-herringbone-disc"
  "3 type-3-spur-ring BigHole=0"
  "4 type-4-helical-ring BigHole=1"
  "5 type-5-herringbone-ring BigHole=1"
  "6 type-6-toothed-band"
  "7 type-7-toothed-wire"
)
for shape in "${shapes[@]}"; do
  read -r type name extra <<<"$shape"
  sets=(--set AspectRate=1 --set Count=16 --set "Type=$type")
  [ -n "${extra:-}" ] && sets+=(--set "$extra")
  "$torvik" "${sets[@]}" --preview "docs/gallery/$name.png" --size 480x360 >/dev/null
  echo "docs/gallery/$name.png"
done
