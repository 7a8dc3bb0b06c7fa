# SPDX-License-Identifier: MIT
"""The Python package's way from settings to mesh (Module.build, then grid_to_mesh)
beside the C++ host's (torvik_bench's HostPath: the settings file written, the module
called, the file removed, ReadGrid, GridToMesh) for the same settings, in one run; then
whole processes: `import torvik` beside `python3 -c pass`, and a script that writes one
STL beside `torvik -o` writing the same bytes.

The two sides take turns in rounds, the side that goes first changing from round to
round, so that both share the machine's drift; each round gives a ratio per case,
and the table shows the median of those. The Python side is timed in blocks of calls
(timeit's way), its time a call the median over the blocks of a round. Below the
table the Python side's pieces, to show where its time goes.

The processes go in rounds too, each command run in turn in an order that turns from
round to round, each round's time of a command the median of its runs. The Python
commands run the package of this checkout with its bytecode written (a user's first
import writes it, an installed package has it compiled), by the interpreter running
this bench.

usage: python3 bench/python_bench.py BUILD_DIR [--rounds R] [--seconds S] [--runs N] [--package FOLDER]
  BUILD_DIR  a linux-bench tree: torvik_bench, torvik, Torvik.kvp and the libraries beside it
  S          seconds each side spends on each case in a round (0.3)
  N          runs of each process in a round (10)
  FOLDER     the folder holding the torvik package the processes run (this checkout's
             python/), to set another version beside the command line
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
IMPORT_TARGET_MS = 10.0  # import torvik, beyond python3 -c pass
SCRIPT_TARGET = 2.0  # the script beyond python3 -c pass, over the whole torvik -o run
PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python")
# The wheel the script and the command line write: the helical ring's case, with the
# package's BigHole, which the command line leaves off unless told.
STL_SETTINGS = CASES[1][2]


def arguments():
    given = sys.argv[1:]
    if not given:
        raise SystemExit(__doc__)
    options = dict(build=given[0], rounds=8, seconds=0.3, runs=10, package=PACKAGE)
    rest = given[1:]
    while rest:
        option = rest.pop(0)
        if option == "--rounds":
            options["rounds"] = int(rest.pop(0))
        elif option == "--seconds":
            options["seconds"] = float(rest.pop(0))
        elif option == "--runs":
            options["runs"] = int(rest.pop(0))
        elif option == "--package":
            options["package"] = rest.pop(0)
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


def process_commands(build, folder):
    """name -> argv of each whole process the start's table times."""
    python = sys.executable
    script = (f"import torvik\n"
              f"module = torvik.Module({os.path.join(build, 'Torvik.kvp')!r})\n"
              f"grid = module.build(**{STL_SETTINGS!r})\n"
              f"torvik.write(torvik.grid_to_mesh(grid), {os.path.join(folder, 'script.stl')!r})\n")
    cli = [os.path.join(build, "torvik"), "--set", f"AspectRate={STL_SETTINGS['aspect_rate']}",
           "--set", f"Type={STL_SETTINGS['type']}", "--set", f"Count={STL_SETTINGS['count']}", "--set", "BigHole=1",
           "-o", os.path.join(folder, "torvik.stl")]
    return {"pass": [python, "-c", "pass"], "import": [python, "-c", "import torvik"],
            "script": [python, "-c", script], "torvik -o": cli}


def process_times(commands, environment, rounds, runs):
    """name -> [each round's median milliseconds a run]."""
    names = list(commands)
    times = {name: [] for name in names}
    for round_number in range(rounds):
        order = names[round_number % len(names):] + names[:round_number % len(names)]
        runs_of = {name: [] for name in names}
        for _run in range(runs):
            for name in order:
                start = time.perf_counter_ns()
                subprocess.run(commands[name], env=environment, check=True, stdout=subprocess.DEVNULL)
                runs_of[name].append((time.perf_counter_ns() - start) / 1e6)
        for name in names:
            times[name].append(statistics.median(runs_of[name]))
    return times


def start_table(build, package, rounds, runs):
    with tempfile.TemporaryDirectory(prefix="torvik-start-") as folder:
        commands = process_commands(build, folder)
        environment = {k: v for k, v in os.environ.items() if k != "PYTHONDONTWRITEBYTECODE"}
        environment["PYTHONPATH"] = os.path.realpath(package)
        for command in commands.values():  # writes the bytecode, warms the page cache
            subprocess.run(command, env=environment, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "script.stl"), "rb") as a, open(os.path.join(folder, "torvik.stl"), "rb") as b:
            if a.read() != b.read():
                raise SystemExit("the script's STL differs from torvik -o's")
        times = process_times(commands, environment, rounds, runs)
    beyond_import = [i - p for i, p in zip(times["import"], times["pass"])]
    beyond_script = [s - p for s, p in zip(times["script"], times["pass"])]
    script_ratios = [b / c for b, c in zip(beyond_script, times["torvik -o"])]
    print(f"\n{'Whole processes (ms)':<32} {'time':>7}")
    for name in commands:
        print(f"{name:<32} {statistics.median(times[name]):>7.1f}")
    imported = statistics.median(beyond_import)
    ratio = statistics.median(script_ratios)
    print(f"import torvik beyond python3 -c pass: {imported:.1f} ms, target {IMPORT_TARGET_MS:.0f} ms "
          f"{'met' if imported <= IMPORT_TARGET_MS else 'MISSED'}")
    print(f"one STL's script beyond python3 -c pass: {statistics.median(beyond_script):.1f} ms, "
          f"{ratio:.2f} x torvik -o, target {SCRIPT_TARGET:.2f} {'met' if ratio <= SCRIPT_TARGET else 'MISSED'}")
    print(f"(medians of {rounds} rounds of {runs} runs each; {sys.executable})")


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

    start_table(build, options["package"], rounds, options["runs"])


main()
