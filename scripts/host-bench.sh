#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole runs of the command-line host with hyperfine and prints each beside the
# run it is held to: one mesh file of each format beside `torvik --info` (target 2 x),
# a wheel with its mate (--mate: the second wheel, the search and its proof) beside
# the same wheel's run of the same output (target 2 x), and the grid to mesh and
# measures (from torvik_bench's HostGridToMesh and HostMeasure, when their JSON is
# given) as a share of the --info run (target 10 %).
#
# usage: scripts/host-bench.sh BUILD_DIR [BENCH_JSON]
set -euo pipefail
build=$1
bench_json=${2:-}
torvik=$(cd "$build" && pwd)/torvik
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shape=(--set AspectRate=1 --set Type=4 --set Count=32)
commands=("$torvik ${shape[*]} --info")
for format in stl obj ply glb 3mf; do
  commands+=("$torvik ${shape[*]} -o $work/wheel.$format")
done
# The pairs: the helical ring with a mate of 24 teeth, and of 8 (the most work: a
# small mate turns four times as fast and twists four times as steeply), each beside
# the wheel alone writing the same file; and a spur ring's pair.
spur=(--set AspectRate=1 --set Type=3 --set Count=32)
pairs=("${shape[*]} --mate 24 -o $work/pair.stl" "${shape[*]} --mate 8 -o $work/pair.stl"
       "${spur[*]} --mate 24 -o $work/pair.stl")
for pair in "${pairs[@]}"; do commands+=("$torvik $pair"); done
commands+=("$torvik ${spur[*]} -o $work/wheel.stl")
# This machine's speed drifts with its neighbours' load, and hyperfine times one
# command after another: 60 runs of each in a row moved a ratio by ±0.4 from one
# minute to the next. So the runs go in rounds of 5 per command, in an order that turns
# from round to round, and each ratio is the median of its rounds' ratios, a run beside
# the --info runs of the same round.
rounds=12
for ((round = 0; round < rounds; ++round)); do
  order=()
  for ((i = 0; i < ${#commands[@]}; ++i)); do
    order+=("${commands[(i + round) % ${#commands[@]}]}")
  done
  (cd "$work" && hyperfine --shell=none --warmup 2 --runs 5 --style none \
    --export-json "$work/round$round.json" "${order[@]}" > /dev/null 2>"$work/hyperfine.err") ||
    { cat "$work/hyperfine.err" >&2; exit 1; }
done

python3 - "$work" "$rounds" "$bench_json" <<'PY'
import json, statistics, sys
work, rounds, bench_json = sys.argv[1], int(sys.argv[2]), sys.argv[3]
times, ratios = {}, {}
for r in range(rounds):
    results = json.load(open("%s/round%d.json" % (work, r)))["results"]
    info_round = statistics.median(
        next(run["times"] for run in results if run["command"].endswith("--info")))
    for run in results:
        times.setdefault(run["command"], []).extend(run["times"])
        ratios.setdefault(run["command"], []).append(statistics.median(run["times"]) / info_round)
# Round 0 ran the commands in the order given, --info first.
order = list(times)
info_command = order[0]
info_time = statistics.median(times[info_command])
print("\n%-44s %10s  %-18s %10s  %6s  %s" % (
    "Host run (median of %d)" % len(times[info_command]), "time", "beside", "time", "ratio",
    "target"))
def alone(command):
    """The same wheel's run of the same output, for a run with --mate."""
    wheel, _, _ = command.partition(" --mate ")
    return wheel + " -o " + command.rsplit(" -o ", 1)[1].replace("pair.", "wheel.")
for command in order:
    if command == info_command or " --mate " in command:
        continue
    ratio = statistics.median(ratios[command])
    name = "torvik -o ." + command.rsplit(".", 1)[1]
    if "Type=3" in command:
        name = "torvik spur ring -o .stl"
    print("%-44s %8.2f ms  %-18s %8.2f ms  %6.2f  2.00 %s" % (
        name, statistics.median(times[command]) * 1e3, "torvik --info", info_time * 1e3, ratio,
        "met" if ratio <= 2.0 else "MISSED"))
for command in order:
    if " --mate " not in command:
        continue
    single = alone(command)
    ratio = statistics.median(ratios[command]) / statistics.median(ratios[single])
    name = "torvik " + ("helical" if "Type=4" in command else "spur") + " ring --mate " + \
        command.split(" --mate ")[1].split()[0] + " -o .stl"
    print("%-44s %8.2f ms  %-18s %8.2f ms  %6.2f  2.00 %s" % (
        name, statistics.median(times[command]) * 1e3, "the wheel alone",
        statistics.median(times[single]) * 1e3, ratio, "met" if ratio <= 2.0 else "MISSED"))
if bench_json:
    results = json.load(open(bench_json))["benchmarks"]
    def time_of(prefix):
        for b in results:
            if b["name"].startswith(prefix) and b.get("aggregate_name", "median") == "median":
                return b["cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
        return None
    for shape in ("HelicalRing129x9", "SpurDisc65x17", "ToothedWire129x9"):
        a = time_of("HostGridToMesh/shape:" + shape)
        b = time_of("HostMeasure/shape:" + shape)
        if a is None or b is None:
            continue
        share = (a + b) / info_time
        print("%-44s %8.3f ms  %-18s %8.2f ms  %5.1f %%  10 %% %s" % (
            "grid to mesh + measures, " + shape, (a + b) * 1e3, "torvik --info",
            info_time * 1e3, share * 100, "met" if share <= 0.10 else "MISSED"))
PY
