#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The engagement of every pair of closing tooth counts (8 to 32 teeth in the 129-row
# grid, 8 to 16 in the 65-row grid) for the spur, helical and herringbone discs and
# rings, as torvik --mate finds and proves it: per Type and grid the least, the
# median and the most engagement, how many pairs were proven clear, the pairs below
# 60 % with their figures, and the slowest search. Runs 6 at a time.
#
# usage: scripts/mate-table.sh BUILD_DIR
set -euo pipefail
torvik=$(cd "$1" && pwd)/torvik
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one() {  # one ASPECT TYPE COUNT MATE: a line "aspect type count mate engagement proven ms"
  local start end out
  start=$(date +%s%N)
  out=$("$torvik" --set "AspectRate=$1" --set "Type=$2" --set "Count=$3" --mate "$4" --info 2>&1) || true
  end=$(date +%s%N)
  echo "$1 $2 $3 $4 $(awk '$1 == "engagement" { print $2 }' <<<"$out") \
$(grep -c "proven clear with exact predicates" <<<"$out") $(((end - start) / 1000000))"
}
export -f one
export torvik
for type in 0 1 2 3 4 5; do
  for count in $(seq 8 32); do for mate in $(seq 8 32); do echo "1 $type $count $mate"; done; done
  for count in $(seq 8 16); do for mate in $(seq 8 16); do echo "0 $type $count $mate"; done; done
done | xargs -P 6 -L 1 bash -c 'one "$@"' _ >"$work/pairs.txt"

python3 - "$work/pairs.txt" <<'PY'
import statistics, sys
names = ["spur disc", "helical disc", "herringbone disc", "spur ring", "helical ring",
         "herringbone ring"]
rows = {}
for line in open(sys.argv[1]):
    aspect, type_, count, mate, engagement, proven, ms = line.split()
    rows.setdefault((int(type_), int(aspect)), []).append(
        (int(count), int(mate), float(engagement), proven == "1", int(ms)))
print("| Type | grid | pairs | proven | least | median | most | below 60 % | slowest run |")
print("|---|---|---|---|---|---|---|---|---|")
low = []
for (type_, aspect), pairs in sorted(rows.items(), key=lambda kv: (kv[0][0], -kv[0][1])):
    values = [p[2] for p in pairs]
    below = [p for p in pairs if p[2] < 60]
    low += [(type_, aspect) + p for p in below]
    print("| %d %s | %s | %d | %d | %.1f %% | %.1f %% | %.1f %% | %d | %d ms |" % (
        type_, names[type_], "129 x 9" if aspect == 1 else "65 x 17", len(pairs),
        sum(p[3] for p in pairs), min(values), statistics.median(values), max(values),
        len(below), max(p[4] for p in pairs)))
if low:
    print("\nBelow 60 % (Type, AspectRate, teeth : mate's teeth, engagement):")
    for type_, aspect, count, mate, engagement, _, _ in sorted(low):
        print("  %d %d %d : %d  %.1f %%" % (type_, aspect, count, mate, engagement))
PY
