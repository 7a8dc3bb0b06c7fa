# SPDX-License-Identifier: MIT
"""The Python package's way from settings to mesh (Module.build, then grid_to_mesh)
beside the C++ host's (torvik_bench's HostPath: the settings file written, the module
called, the file removed, ReadGrid, GridToMesh) for the same settings, in one run.

The two sides take turns in rounds, the side that goes first changing from round to
round, so that both share the machine's drift; each round gives a ratio per case,
and the table shows the median of those. The Python side is timed in blocks of calls
(timeit's way), its time a call the median over the blocks of a round. Below the
table the Python side's pieces, to show where its time goes.

usage: python3 bench/python_bench.py BUILD_DIR [--rounds R] [--seconds S]
  BUILD_DIR  a linux-bench tree: torvik_bench, Torvik.kvp and the libraries beside it
  S          seconds each side spends on each case in a round (0.3)
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
import torvik  # noqa: E402

# name in torvik_bench, the case as the add-on's benchmark names it, build()'s settings
CASES = [
    ("SpurDisc129x9Count24", "spur disc 129x9, 24 teeth", dict(aspect_rate=1, type=torvik.SPUR_DISC, count=24)),
    ("HelicalRing129x9Count32", "helical ring 129x9, 32 teeth",
     dict(aspect_rate=1, type=torvik.HELICAL_RING, count=32)),
    ("SpurDisc65x17Count16", "spur disc 65x17, 16 teeth", dict(aspect_rate=0, type=torvik.SPUR_DISC, count=16)),
]
TARGET = 3.0


def arguments():
    given = sys.argv[1:]
    if not given:
        raise SystemExit(__doc__)
    options = dict(build=given[0], rounds=8, seconds=0.3)
    rest = given[1:]
    while rest:
        option = rest.pop(0)
        if option == "--rounds":
            options["rounds"] = int(rest.pop(0))
        elif option == "--seconds":
            options["seconds"] = float(rest.pop(0))
        else:
            raise SystemExit(f"unknown option {option}")
    return options


def per_call(work, seconds):
    """Nanoseconds a call of `work`: the median over blocks of calls lasting about a
    hundredth of `seconds` each, for `seconds` in all."""
    work()
    block = 1
    while True:  # a block long enough for the clock
        start = time.perf_counter_ns()
        for _ in range(block):
            work()
        spent = time.perf_counter_ns() - start
        if spent >= seconds * 1e7:
            break
        block *= 2
    times = []
    deadline = time.perf_counter() + seconds
    while time.perf_counter() < deadline or len(times) < 5:
        start = time.perf_counter_ns()
        for _ in range(block):
            work()
        times.append((time.perf_counter_ns() - start) / block)
    return statistics.median(times)


def python_side(module, seconds):
    return {name: per_call(lambda: torvik.grid_to_mesh(module.build(**settings)), seconds)
            for name, _label, settings in CASES}


def cpp_side(build, seconds):
    done = subprocess.run(
        [os.path.join(build, "torvik_bench"), "--benchmark_filter=^HostPath/",
         f"--benchmark_min_time={seconds}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    times = {}
    for result in json.loads(done.stdout)["benchmarks"]:
        name = result["name"].split("shape:", 1)[1]
        scale = {"ns": 1, "us": 1e3, "ms": 1e6}[result["time_unit"]]
        times[name] = result["real_time"] * scale  # wall time, as the Python side's
    return times


def pieces(module, seconds):
    """The Python side's parts, for each case: build_from_file on a file already
    written (the check, the call, the grid read back), build (that and the temporary
    file), grid_to_mesh on a grid already built."""
    rows = []
    for name, _label, settings in CASES:
        handle, path = tempfile.mkstemp(suffix=".ini")
        with os.fdopen(handle, "w", encoding="ascii", newline="\n") as f:
            f.write(torvik.settings_text(depth=20.0, crystal=False, big_hole=True, **settings))
        try:
            from_file = per_call(lambda: module.build_from_file(path), seconds)
        finally:
            os.remove(path)
        build = per_call(lambda: module.build(**settings), seconds)
        grid = module.build(**settings)
        mesh = per_call(lambda: torvik.grid_to_mesh(grid), seconds)
        rows.append((name, from_file, build, mesh))
    return rows


def main():
    options = arguments()
    build, rounds, seconds = options["build"], options["rounds"], options["seconds"]
    module = torvik.Module(os.path.join(build, "Torvik.kvp"))
    python_times, cpp_times, ratios = {}, {}, {}
    for round_number in range(rounds):
        sides = [lambda: cpp_side(build, seconds), lambda: python_side(module, seconds)]
        if round_number % 2:
            sides.reverse()
        results = [side() for side in sides]
        cpp, python = results if round_number % 2 == 0 else results[::-1]
        for name, _label, _settings in CASES:
            python_times.setdefault(name, []).append(python[name])
            cpp_times.setdefault(name, []).append(cpp[name])
            ratios.setdefault(name, []).append(python[name] / cpp[name])

    print(f"\n{'Module.build + grid_to_mesh':<32} {'Python (us)':>11} {'C++ (us)':>9} {'ratio':>6}  target")
    for name, label, _settings in CASES:
        ratio = statistics.median(ratios[name])
        print(f"{label:<32} {statistics.median(python_times[name]) / 1e3:>11.1f} "
              f"{statistics.median(cpp_times[name]) / 1e3:>9.1f} {ratio:>6.2f}  {TARGET:.2f} "
              f"{'met' if ratio <= TARGET else 'MISSED'}")
    print(f"(medians of {rounds} rounds; C++: torvik_bench's HostPath, the host's whole way)")

    print(f"\n{'Python pieces (us)':<32} {'build_from_file':>15} {'build':>8} {'grid_to_mesh':>12}")
    labels = {name: label for name, label, _settings in CASES}
    for name, from_file, whole, mesh in pieces(module, seconds):
        print(f"{labels[name]:<32} {from_file / 1e3:>15.1f} {whole / 1e3:>8.1f} {mesh / 1e3:>12.1f}")


main()
