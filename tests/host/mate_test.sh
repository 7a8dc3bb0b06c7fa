#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A wheel and its mate as a user makes them: the written pair read back and checked by
# a program that shares nothing with the search that placed it (CGAL's polygon mesh
# processing on the two objects of the OBJ file, at poses over one pitch), the other
# formats read by their own readers, the face width measured in the files, what
# --info says, and every pair torvik refuses.
#
# usage: mate_test.sh TORVIK PAIR_OVERLAP_CHECK WORK_DIRECTORY
set -uo pipefail
torvik=$(realpath "$1")
checker=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$3
rm -rf "$work"
mkdir -p "$work/tmp" "$work/out"
export TMPDIR=$work/tmp
cd "$work/out"

source "$here/checks.sh"

# Each pair is made again in a locale of the other decimal separator (a comma where
# this run has a point, and the other way round) and must give the same files: the
# module reads its settings by the user's separator, and the mate's Depth must reach
# it as a text it reads in either.
if [ "$(locale decimal_point)" = "," ]; then other_locale=C.UTF-8; else other_locale=de_DE.UTF-8; fi
locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' ||
  { echo "needs the de_DE.UTF-8 locale (scripts/test.sh makes it)" >&2; exit 1; }
mkdir -p "$work/other-locale"
# Whether two outputs of --info agree but for the paths of the files written.
same_but_paths() { diff <(grep -v '^wrote ' "$1") <(grep -v '^wrote ' "$2"); }

echo "== pairs: the written meshes never meet, and do when pushed together; the same in $other_locale"
# AspectRate Type Count Mate [more settings]: every profile family and hand, both
# grids, both bores, Crystal, a large first and a small one.
pairs=(
  "1 0 24 16" "1 1 24 16" "1 2 32 12" "1 3 16 16 BigHole=0" "1 4 32 24 BigHole=1"
  "1 5 20 12 BigHole=1" "0 0 16 8" "0 4 12 16 BigHole=1" "1 2 8 32" "0 3 8 8 Crystal=1"
)
for pair in "${pairs[@]}"; do
  read -r aspect type count mate more <<<"$pair"
  sets=(--set "AspectRate=$aspect" --set "Type=$type" --set "Count=$count")
  [ -n "${more:-}" ] && sets+=(--set "$more")
  name="pair-$aspect-$type-$count-$mate"
  if ! "$torvik" "${sets[@]}" --mate "$mate" --info -o "$name.obj" -o "$name.stl" >"$name.txt" 2>&1; then
    fail "torvik $pair: $(tail -1 "$name.txt")"
    continue
  fi
  check grep -q "proven clear with exact predicates" "$name.txt"
  (cd "$work/other-locale" && LC_ALL=$other_locale "$torvik" "${sets[@]}" --mate "$mate" --info \
    -o "$name.obj" -o "$name.stl" >"$name.txt" 2>&1)
  check same_but_paths "$name.txt" "$work/other-locale/$name.txt"
  check cmp "$name.obj" "$work/other-locale/$name.obj"
  check cmp "$name.stl" "$work/other-locale/$name.stl"
  centre=$(info_field "$name.txt" centre 2)
  ratio=$(info_field "$name.txt" ratio 2)
  depth=$(awk '$1 == "engagement" { print $(NF - 1) }' "$name.txt")
  # 101 poses: none of them the search's own.
  check "$checker" "$name.obj" "$centre" "$ratio" "$count" 101
  # Pushed in by a quarter of the tooth depth, the teeth must be found to collide.
  push=$(python3 -c "print($depth / 4)")
  "$checker" "$name.obj" "$centre" "$ratio" "$count" 101 "$push" >/dev/null
  check test $? -eq 1
  # The STL holds both solids, each closed, with the two volumes --info gives.
  admesh "$name.stl" >"$name.admesh" 2>&1
  check grep -Eq "Number of parts +: +2 " "$name.admesh"
  both=$(python3 -c "print($(info_field "$name.txt" volume 2) + $(awk '$1 == "matemesh" { print $(NF - 1) }' "$name.txt"))")
  stl_volume=$(awk '/Volume/ { print $NF }' "$name.admesh")
  check python3 -c "import sys; sys.exit(abs($stl_volume - $both) > 1e-4 * $both)"
done

echo "== the --info lines of a pair"
"$torvik" --set AspectRate=1 --set Count=24 --mate 16 --info >spur.txt
check grep -q "^ratio     1.500000 (24 : 16 teeth; the mate turns the other way)$" spur.txt
check grep -Eq "^centre    [0-9.]+ mm between the axes \(pitch radii 46.032 \+ 30.688 mm\)$" spur.txt
check grep -Eq "^phase     [0-9.]+ degrees: the mate's turn about its axis at rest$" spur.txt
check grep -Eq "^clearance [0-9.]+ mm, the smallest gap found; [0-9]+ poses per pitch at 1 height miss at most [0-9.]+ mm; proven clear with exact predicates$" spur.txt
check grep -Eq "^mate      Count 16, Depth [0-9]+\.[0-9]+ \(the settings file holds [0-9]+e-?[0-9]+\), tip radius 34.656 mm$" spur.txt
"$torvik" --set AspectRate=1 --set Type=4 --set Count=24 --mate 16 --info >helical.txt
check grep -q "^mate      Count 16, .*, mirrored (the opposite hand)$" helical.txt
# The same tooth size at mid-depth (pitch radii as the teeth) and the same depth:
# the tips lie half a depth beyond the pitch circles; the gap found exceeds what the
# checks can miss; the engagement is the overlap of the tip circles per depth.
check python3 - spur.txt <<'PY'
import re, sys
text = open(sys.argv[1]).read()
first_pitch, mate_pitch = map(float, re.search(r"pitch radii ([0-9.]+) \+ ([0-9.]+)", text).groups())
mate_tip = float(re.search(r"tip radius ([0-9.]+) mm", text.split("\nmate ")[1]).group(1))
depth = float(re.search(r"tooth depth of ([0-9.]+) mm", text).group(1))
centre = float(re.search(r"^centre +([0-9.]+)", text, re.M).group(1))
engagement = float(re.search(r"^engagement ([0-9.]+) %", text, re.M).group(1))
gap, missed = map(float, re.search(r"^clearance ([0-9.]+) mm.*at most ([0-9.]+) mm", text, re.M).groups())
# The Depth a person reads is the very number the mate's settings file holds.
read, held = re.search(r"Depth ([0-9.]+) \(the settings file holds ([0-9e-]+)\)", text).groups()
assert float(read) == float(held), (read, held)
assert abs(mate_pitch / first_pitch - 16 / 24) < 1e-4, (first_pitch, mate_pitch)
assert abs((50 - first_pitch) - depth / 2) < 2e-3 and abs((mate_tip - mate_pitch) - depth / 2) < 2e-3
assert abs(engagement - 100 * (50 + mate_tip - centre) / depth) < 0.1, engagement
assert engagement >= 60 and gap > missed, (engagement, gap, missed)
PY

echo "== the face width: the files' extent along the axis, the volume with it"
"$torvik" --set AspectRate=1 --set Type=3 --set Count=16 --info -o tall.obj >tall.txt
"$torvik" --set AspectRate=1 --set Type=3 --set Count=16 --width 20 --info -o thin.obj >thin.txt
check grep -q "^width     20.000 mm along the axis" thin.txt
check python3 - tall.obj thin.obj "$(info_field tall.txt volume 2)" "$(info_field thin.txt volume 2)" <<'PY'
import sys
def z_extent(path):
    z = [float(line.split()[3]) for line in open(path) if line.startswith("v ")]
    return max(z) - min(z)
assert abs(z_extent(sys.argv[2]) - 20) < 1e-4, z_extent(sys.argv[2])
tall, thin = float(sys.argv[3]), float(sys.argv[4])
assert abs(thin / tall - 20 / z_extent(sys.argv[1])) < 1e-6, (tall, thin)
PY
"$torvik" --set AspectRate=1 --set Type=4 --set Count=24 --mate 12 --width 30 -o thin-pair.obj >/dev/null
check python3 - thin-pair.obj <<'PY'
import sys
objects = {}
for line in open(sys.argv[1]):
    if line.startswith("o "):
        name = line.split()[1]
        objects[name] = []
    elif line.startswith("v "):
        objects[name].append(float(line.split()[3]))
assert sorted(objects) == ["torvik", "torvik-mate"], sorted(objects)
for z in objects.values():
    assert abs(max(z) - min(z) - 30) < 1e-4, max(z) - min(z)
PY

echo "== 3MF of a pair: two objects, two build items; apart on the plate with print"
"$torvik" --set AspectRate=1 --set Type=5 --set Count=20 --mate 10 -o meshed.3mf >/dev/null
"$torvik" --set AspectRate=1 --set Type=5 --set Count=20 --mate 10 --mate-layout print -o print.3mf >/dev/null
check python3 - meshed.3mf print.3mf <<'PY'
import sys, zipfile
import xml.etree.ElementTree as ET
CORE = "{http://schemas.microsoft.com/3dmanufacturing/core/2015/02}"
def boxes(path):
    model = ET.fromstring(zipfile.ZipFile(path).read("3D/3dmodel.model"))
    objects = model.findall(CORE + "resources/" + CORE + "object")
    items = model.findall(CORE + "build/" + CORE + "item")
    assert [o.get("id") for o in objects] == ["1", "2"], path
    assert [i.get("objectid") for i in items] == ["1", "2"], path
    return [[float(v.get("x")) for v in o.iter(CORE + "vertex")] for o in objects]
meshed, apart = boxes(sys.argv[1]), boxes(sys.argv[2])
assert min(meshed[1]) < max(meshed[0]), "meshed: the teeth interleave"
assert min(apart[1]) > max(apart[0]), "print: the mate stands beside the wheel"
PY

echo "== pairs torvik refuses: the reason, exit 1, nothing written"
expect_refusal() {  # expect_refusal WORDS ARGUMENTS...
  local words=$1
  shift
  rm -f refused.stl
  "$torvik" "$@" -o refused.stl >refusal.out 2>refusal.err
  local status=$?
  if [ $status -ne 1 ] || [ "$(wc -l <refusal.err)" -ne 1 ] || ! grep -qF -- "$words" refusal.err ||
     [ -e refused.stl ]; then
    fail "torvik $*: exit $status, stderr: $(cat refusal.err)"
    return
  fi
  pass
}
expect_refusal "Type 6 (toothed band) has no wheel to mate" --set Type=6 --set Count=8 --mate 8
expect_refusal "Type 7 (toothed wire) has no wheel to mate" --set Type=7 --set Count=8 --mate 8
expect_refusal "a mate of 0 teeth has none: its count must be 1 or more" --set Count=8 --mate 0
expect_refusal "a mate of -4 teeth has none" --set Count=8 --mate -4
expect_refusal "a mate of 33 teeth does not close: the 129-row grid closes at most 32 teeth" \
  --set AspectRate=1 --mate 33
expect_refusal "a mate of 17 teeth does not close: the 65-row grid closes at most 16 teeth" \
  --set Count=16 --mate 17
expect_refusal "the 129-row grid with Crystal closes at most 16 teeth" \
  --set AspectRate=1 --set Crystal=1 --set Count=16 --mate 20
expect_refusal "the wheel of Count 32 does not close, and a mate needs a closed wheel" --mate 8
expect_refusal "Depth 0 makes no teeth to mesh" --set Count=8 --set Depth=0 --mate 8
expect_refusal "a mate of 2 teeth would have its roots on its axis at Depth 100: at least 6 teeth" \
  --set AspectRate=1 --set Count=8 --set Depth=100 --mate 2
# A mate the library's own rules refuse, in its words: an open ring of 2 teeth, sizes a
# double or a file's floats cannot hold (at Depth 1e-300 the search's counts once
# overflowed into a pair written), teeth shallower than what the checks can miss. The Depths are in exponent form,
# which the module reads alike in either locale.
expect_refusal "no mate: the mate of 2 teeth is open: with 2 teeth the surface folds onto itself: BigHole=1, or at least 3 teeth" \
  --set Type=3 --set Count=8 --set BigHole=0 --mate 2
expect_refusal "no mate: the mate of 8 teeth has no sizes a double can hold at this scale: a tooth depth of 0 mm" \
  --set Count=16 --set Depth=49e-325 --mate 8
never_engages="no mate: the mate never engages: the teeth are shallower than what the checks can miss"
expect_refusal "$never_engages" --set AspectRate=1 --set Type=1 --set Count=24 --set Depth=5e-2 --mate 16
floats="has sizes a file's floats cannot hold"
expect_refusal "no mate: the mate of 21 teeth $floats: tip radii of 50 and 47.7 mm, a tooth depth of 3.97e-301 mm, a face width of 100 mm (floats hold 1.18e-38 to 3.4e+38)" \
  --set AspectRate=1 --set Type=0 --set Count=22 --set Depth=1e-300 --mate 21
# Too thin for any file: the width is named before any mate is planned.
expect_refusal "the width of 1e-308 mm is too small for a file's floats to keep the solid" \
  --set AspectRate=1 --set Count=24 --width 1e-308 --mate 16
expect_refusal "malformed --mate 1.5: expected a whole number of teeth" --set Count=8 --mate 1.5
expect_refusal "malformed --mate-layout side: expected meshed or print" --mate 8 --mate-layout side
for width in 0 -1 nan inf 1e999 abc; do
  expect_refusal "malformed --width $width: expected a positive number of millimetres" --width "$width"
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
