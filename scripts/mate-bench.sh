#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times every pair of the mate table (scripts/mate-table.sh's counts: 8 to 32 teeth
# in the 129-row grid, 8 to 16 in the 65-row grid, Types 0 to 5, Crystal off and on,
# the pairs that close) on one core: each pair's `torvik --mate M -o pair.stl` beside
# the same wheel's `torvik -o wheel.stl`, the two alternated, ROUNDS rounds of each,
# and prints the median and the worst of the pairs' ratios (target 2 x), per Type and
# grid, and the slowest pairs. With a second build, its runs alternate with the first's
# and its ratios are printed beside them.
#
# usage: scripts/mate-bench.sh BUILD_DIR [OTHER_BUILD_DIR]
#   TORVIK_BENCH_CORE  the core to run on (default 3)
#   TORVIK_BENCH_ROUNDS  runs of each command per pair (default 3)
#   TORVIK_BENCH_EVERY  time every so-many-th pair of the table (default 1: all)
set -euo pipefail
builds=("$(cd "$1" && pwd)")
if [[ $# -ge 2 ]]; then builds+=("$(cd "$2" && pwd)"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "${TORVIK_BENCH_CORE:-3}" "${TORVIK_BENCH_ROUNDS:-3}" \
  "${TORVIK_BENCH_EVERY:-1}" "${builds[@]}" <<'PY'
import statistics, subprocess, sys, time
work, core, rounds, every = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
builds = sys.argv[5:]
names = ["spur disc", "helical disc", "herringbone disc", "spur ring", "helical ring",
         "herringbone ring"]

def command(build, aspect, type_, crystal, count, mate=None):
    line = ["taskset", "-c", core, build + "/torvik", "--set", "AspectRate=%d" % aspect,
            "--set", "Type=%d" % type_, "--set", "Crystal=%d" % crystal,
            "--set", "Count=%d" % count]
    if mate is None:
        return line + ["-o", work + "/wheel.stl"]
    return line + ["--mate", str(mate), "-o", work + "/pair.stl"]

def timed(line):
    start = time.perf_counter()
    done = subprocess.run(line, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start, done.returncode

pairs = []
for type_ in range(6):
    for crystal in (0, 1):
        for aspect, top in ((1, 32), (0, 16)):
            for count in range(8, top + 1):
                for mate in range(8, top + 1):
                    pairs.append((aspect, type_, crystal, count, mate))
pairs = pairs[::every]

ratios = {b: {} for b in builds}
for n, (aspect, type_, crystal, count, mate) in enumerate(pairs):
    # A pair that does not close fails at once, in every build alike.
    if timed(command(builds[0], aspect, type_, crystal, count, mate))[1] != 0:
        continue
    runs = {b: ([], []) for b in builds}
    for r in range(rounds):
        order = builds if (n + r) % 2 == 0 else builds[::-1]
        for b in order:
            runs[b][0].append(timed(command(b, aspect, type_, crystal, count))[0])
            runs[b][1].append(timed(command(b, aspect, type_, crystal, count, mate))[0])
    for b in builds:
        wheel, pair = runs[b]
        ratios[b][(aspect, type_, crystal, count, mate)] = (
            statistics.median(pair) / statistics.median(wheel), statistics.median(pair))

first = ratios[builds[0]]
print("%d pairs on core %s, %d runs of each command per pair" % (len(first), core, rounds))
header = "| Type | grid | pairs |" + "".join(
    " median, worst (%s) |" % ("this build" if i == 0 else "the other") for i in range(len(builds)))
print(header)
print("|---|---|---|" + "---|" * len(builds))
groups = {}
for key in first:
    groups.setdefault((key[1], key[0]), []).append(key)
for (type_, aspect), keys in sorted(groups.items(), key=lambda kv: (kv[0][0], -kv[0][1])):
    cells = ""
    for b in builds:
        values = [ratios[b][k][0] for k in keys]
        cells += " %.2f, %.2f |" % (statistics.median(values), max(values))
    print("| %d %s | %s | %d |%s" % (type_, names[type_], "129 x 9" if aspect else "65 x 17",
                                    len(keys), cells))
for i, b in enumerate(builds):
    values = sorted(ratios[b].values())
    print("%s: median %.2f, worst %.2f, %d of %d within 2 x" % (
        "this build" if i == 0 else "the other", statistics.median(v[0] for v in values),
        values[-1][0], sum(v[0] <= 2 for v in values), len(values)))
print("Slowest pairs (AspectRate Type Crystal Count : mate, ratio, pair's run):")
for key in sorted(first, key=lambda k: -first[k][0])[:8]:
    print("  %d %d %d %d : %d  %.2f  %.1f ms" % (key + (first[key][0], first[key][1] * 1e3)))
PY
