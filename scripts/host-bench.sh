#!/usr/bin/env bash
# Times whole runs of the command-line host with hyperfine and prints each beside the
# run it is held to: one mesh file of each format beside `torvik --info` (target 2 x),
# and the grid to mesh and measures (from torvik_bench's HostGridToMesh and
# HostMeasure, when their JSON is given) as a share of the --info run (target 10 %).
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
(cd "$work" && hyperfine --shell=none --warmup 10 --runs 60 --style basic \
  --export-json "$work/runs.json" "${commands[@]}" > "$work/hyperfine.txt" 2>"$work/hyperfine.err") || { cat "$work/hyperfine.err" >&2; exit 1; }

python3 - "$work/runs.json" "$bench_json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
median = {r["command"]: r["median"] for r in runs}
info = runs[0]
print("\n%-44s %10s  %-18s %10s  %6s  %s" % ("Host run (median of 60)", "time", "beside", "time", "ratio", "target"))
for run in runs[1:]:
    ratio = run["median"] / info["median"]
    name = "torvik -o ." + run["command"].rsplit(".", 1)[1]
    print("%-44s %8.2f ms  %-18s %8.2f ms  %6.2f  2.00 %s" % (
        name, run["median"] * 1e3, "torvik --info", info["median"] * 1e3, ratio,
        "met" if ratio <= 2.0 else "MISSED"))
if sys.argv[2]:
    results = json.load(open(sys.argv[2]))["benchmarks"]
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
        share = (a + b) / info["median"]
        print("%-44s %8.3f ms  %-18s %8.2f ms  %5.1f %%  10 %% %s" % (
            "grid to mesh + measures, " + shape, (a + b) * 1e3, "torvik --info",
            info["median"] * 1e3, share * 100, "met" if share <= 0.10 else "MISSED"))
PY
