#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A pair's fit as a user asks it (--clearance, --backlash): the written pair read back
# by a measure that shares nothing with the search that placed it (pair_fit_check: the
# smallest distance between the two surfaces over poses not the search's, and the
# first's play from flank to flank with the mate held still), beside what was asked and
# what --info reports; a fit of 0 the pair with neither, byte for byte; the refusals.
#
# usage: fit_test.sh TORVIK PAIR_FIT_CHECK WORK_DIRECTORY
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

# Whether a <= b + slack (python for the arithmetic).
at_most() { python3 -c "import sys; sys.exit(not ($1 <= $2 + ${3:-0}))"; }
# The value after `label` in the checker's line: gap or play.
measured() { awk -v label="$2" '{ for (k = 1; k < NF; ++k) if ($k == label) print $(k + 1) }' "$1"; }

# The 24-tooth spur disc of tip radius 20 mm, 8 mm wide, and its mate of 12.
wheel=(--set AspectRate=1 --set Count=24 --scale 20 --width 8 --mate 12)

echo "== a fit of 0 is the pair with neither, byte for byte"
"$torvik" "${wheel[@]}" --info -o neither.obj -o neither.stl -o neither.glb -o neither.svg >neither.txt
"$torvik" "${wheel[@]}" --clearance 0 --backlash 0.0 --info -o zero.obj -o zero.stl -o zero.glb \
  -o zero.svg >zero.txt
for extension in obj stl glb svg; do check cmp "neither.$extension" "zero.$extension"; done
check diff <(grep -v '^wrote ' neither.txt) <(grep -v '^wrote ' zero.txt)
check test "$(grep -c '^backlash \|^fit ' neither.txt)" -eq 0

echo "== the gap and the play read back from the file reach what was asked"
# Type clearance backlash: spur, helical and herringbone, each fit alone and both. The
# gap is measured between the surfaces in three dimensions: a spur pair's is the gap
# across the axis that clearance asks; a twisted pair's slanted flanks stand nearer
# than their sections do, so there only the play, which is contact either way, is held
# to what was asked.
fits=("0 0.1 0" "0 0 0.15" "0 0.05 0.6" "1 0.1 0.2" "2 0 0.3")
neither_centre=$(info_field neither.txt centre 2)
for fit in "${fits[@]}"; do
  read -r type clearance backlash <<<"$fit"
  name="fit-$type-$clearance-$backlash"
  if ! "$torvik" "${wheel[@]}" --set "Type=$type" --clearance "$clearance" --backlash "$backlash" \
    --info -o "$name.obj" >"$name.txt" 2>&1; then
    fail "torvik $fit: $(tail -1 "$name.txt")"
    continue
  fi
  check grep -q "proven clear with exact predicates" "$name.txt"
  check grep -q "^fit       clearance $(printf '%.4f' "$clearance") mm and backlash $(printf '%.4f' "$backlash") mm asked, proven at every pose" "$name.txt"
  centre=$(info_field "$name.txt" centre 2)
  pitch_radius=$(awk '$1 == "backlash" { for (k = 1; k <= NF; ++k) if ($k == "radius") print $(k + 1) }' "$name.txt")
  "$checker" "$name.obj" "$centre" 2 24 48 "$pitch_radius" >"$name.check"
  check test $? -eq 0
  gap=$(measured "$name.check" gap)
  play=$(measured "$name.check" play)
  found_clearance=$(info_field "$name.txt" clearance 2)
  found_backlash=$(info_field "$name.txt" backlash 2)
  check at_most "$backlash" "$play"
  [ "$type" -eq 0 ] && check at_most "$clearance" "$gap"
  # --info's numbers are the lattice's: within what its cells can miss of the check's,
  # whose poses are none of the search's.
  missed=$(awk '$1 == "clearance" { for (k = 1; k <= NF; ++k) if ($k == "most") print $(k + 1) }' "$name.txt")
  [ "$type" -eq 0 ] && check python3 -c "import sys; sys.exit(abs($gap - $found_clearance) > $missed)"
  check python3 -c "import sys; sys.exit(abs($play - $found_backlash) > 0.01)"
  # Farther out than the pair with neither, by what --info says.
  check at_most "$neither_centre" "$centre"
done

echo "== refused: one line, exit status 1, no file"
expect_refusal() {
  local words=$1
  shift
  rm -f refused.stl
  "$torvik" "$@" -o refused.stl >/dev/null 2>refusal.err
  local status=$?
  if [ $status -ne 1 ] || [ "$(wc -l <refusal.err)" -ne 1 ] || ! grep -qF -- "$words" refusal.err ||
     [ -e refused.stl ]; then
    fail "torvik $*: exit $status, stderr: $(cat refusal.err)"
    return
  fi
  pass
}
for value in -1 -0.001 nan inf -inf 1e999 abc ""; do
  expect_refusal "malformed --clearance $value: expected a number of millimetres, 0 or more" \
    "${wheel[@]}" --clearance "$value"
  expect_refusal "malformed --backlash $value: expected a number of millimetres, 0 or more" \
    "${wheel[@]}" --backlash "$value"
done
# Without a mate a fit does nothing, which the run says once and goes on.
for option in --clearance --backlash; do
  rm -f lone.stl
  if "$torvik" --set AspectRate=1 --set Count=24 "$option" 0.1 -o lone.stl >/dev/null 2>lone.err && [ -s lone.stl ] &&
     [ "$(cat lone.err)" = "torvik: warning: $option does nothing here: it acts only with --mate" ]; then
    pass
  else
    fail "torvik $option 0.1 without --mate: stderr: $(cat lone.err)"
  fi
done
# More than any centre distance gives before the teeth part: the largest that works is
# named, and asking for it works.
expect_refusal "no mate: a clearance of 30 mm is reached at no centre distance before the teeth part: at most " \
  "${wheel[@]}" --clearance 30
largest=$(sed -n 's/.*at most \([0-9.]*\) mm works$/\1/p' refusal.err)
check "$torvik" "${wheel[@]}" --clearance "$largest" -o largest-clearance.stl
expect_refusal "no mate: a backlash of 40 mm is reached at no centre distance before the teeth part: at most " \
  "${wheel[@]}" --backlash 40
largest=$(sed -n 's/.*at most \([0-9.]*\) mm works$/\1/p' refusal.err)
check "$torvik" "${wheel[@]}" --backlash "$largest" -o largest-backlash.stl
expect_refusal "no mate: a backlash of 40 mm with a clearance of 0.2 mm is reached at no centre distance" \
  "${wheel[@]}" --clearance 0.2 --backlash 40

echo "== a fit found on one core is the one found on all, to the byte"
# The search spreads its passes over as many threads as the process may use; whichever
# thread takes which cells, and whichever stores the fit's passes find their cells in,
# the pair stands in the same place. The helical pair has the most heights.
one_core=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
for fit in "--set Type=1 --backlash 0.15" "--clearance 0.1 --backlash 0.3"; do
  read -ra options <<<"$fit"
  "$torvik" "${wheel[@]}" "${options[@]}" --info -o all.obj >all.txt
  taskset -c "$one_core" "$torvik" "${wheel[@]}" "${options[@]}" --info -o one.obj >one.txt
  check cmp all.obj one.obj
  check diff <(grep -v '^wrote ' all.txt) <(grep -v '^wrote ' one.txt)
done

echo "== --mate-layout print: the plate"
"$torvik" "${wheel[@]}" --mate-layout print --info -o plate.3mf >plate.txt
check grep -Eq "^plate     the wheel's centre at \(0.000, 0.000\), its bounds x -20.000 to 20.000, y -20.000 to 20.000, z " plate.txt
check grep -Eq "^plate     the mate's centre at \(32.794, 0.000\), its bounds x 22.09[0-9] to 43.49[0-9], " plate.txt
check grep -Eq "^plate     both within x -20.000 to 43.49[0-9], y -20.000 to 20.000, z -3.984 to 4.016 mm: 63.49[0-9] x 40.000 mm across the bed, 8.000 mm tall$" plate.txt
check test "$(grep -c '^plate ' neither.txt)" -eq 0

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
