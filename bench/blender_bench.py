# SPDX-License-Identifier: MIT
"""The add-on's operator beside Blender's own gear operator (Extra Objects'
mesh.primitive_gear), in one Blender process: each case's add and redo timed in pairs,
the two operators in turn, and the ratio of each pair's times. Then the mate: the
add-on's mate operator on a wheel it added (the mate's call, its search and proof, its
mesh) beside two gear calls, one of each wheel's teeth.

Run inside Blender (scripts/blender-bench.sh does, pinned to one core):
    blender -b --factory-startup --python-exit-code 1 --python bench/blender_bench.py -- ZIP
        [--rounds R] [--pairs P] [--profile] [--floor]

R rounds of P pairs per case and kind (50 pairs each by default). Each pair starts from
the same empty scene with an undo step pushed, as a user's session has one, and runs
both operators as the Add menu runs them (registered, with an undo step of their own);
a redo is the redo panel's: the last operator's property changed, then undone and
executed again through ed.undo_redo. --profile instead runs the add-on's operator
under cProfile for each case and prints where its time goes. --floor adds a table of
adds whose package work (the module's call, the mesh, its measures, the smoothing
decision, the positions) is done before the operator runs: what Blender's own work on
the add-on's mesh costs beside the gear operator's whole add.
"""

import cProfile
import io
import pstats
import statistics
import sys
import time

import addon_utils
import bpy

ADDON = "torvik_blender"
BASELINE = "add_mesh_extra_objects"

# name, the add-on's properties, the gear's tooth count
CASES = [
    ("spur disc 129x9, 24 teeth", dict(type="SPUR_DISC", aspect_rate=1, count=24), 24),
    ("helical ring 129x9, 32 teeth", dict(type="HELICAL_RING", aspect_rate=1, count=32), 32),
    ("spur disc 65x17, 16 teeth", dict(type="SPUR_DISC", aspect_rate=0, count=16), 16),
    ("helical ring 65x17, 16 teeth", dict(type="HELICAL_RING", aspect_rate=0, count=16), 16),
]
# name, the first wheel's properties, the mate's teeth
MATE_CASES = [
    ("spur ring 129x9, 32 with 24", dict(type="SPUR_RING", aspect_rate=1, count=32), 24),
    ("helical ring 129x9, 32 with 24", dict(type="HELICAL_RING", aspect_rate=1, count=32), 24),
    ("helical ring 65x17, 16 with 12", dict(type="HELICAL_RING", aspect_rate=0, count=16), 12),
    ("helical ring 129x9, 32 with 8", dict(type="HELICAL_RING", aspect_rate=1, count=32), 8),
]
MATE_TARGET = 2.0
# Every property of ours is given: an operator otherwise starts from its last values.
DEFAULTS = dict(type="SPUR_DISC", aspect_rate=1, count=24, depth=20.0, crystal=False, big_hole=True,
                tip_radius=0.05)


def arguments():
    given = sys.argv[sys.argv.index("--") + 1 :]
    options = dict(zip_path=given[0], rounds=5, pairs=10, profile=False, floor=False)
    rest = given[1:]
    while rest:
        option = rest.pop(0)
        if option in ("--profile", "--floor"):
            options[option[2:]] = True
        elif option in ("--rounds", "--pairs"):
            options[option[2:]] = int(rest.pop(0))
        else:
            raise SystemExit(f"unknown option {option}")
    return options


def empty_scene():
    """Removes every object and its mesh, and pushes the undo step a redo goes back to."""
    for obj in list(bpy.data.objects):
        data = obj.data
        bpy.data.objects.remove(obj)
        if isinstance(data, bpy.types.Mesh) and data.users == 0:
            bpy.data.meshes.remove(data)
    bpy.ops.ed.undo_push(message="empty scene")


class Operator:
    """One side of a pair: how it adds its shape and which property a redo changes."""

    def __init__(self, call, properties, redo_key):
        self.call = call
        self.properties = properties
        self.redo_key = redo_key

    def add(self, **changes):
        result = self.call("EXEC_DEFAULT", True, **{**self.properties, **changes})
        assert result == {"FINISHED"}, result

    def timed_add(self):
        start = time.perf_counter_ns()
        self.add()
        elapsed = time.perf_counter_ns() - start
        empty_scene()
        return elapsed

    def timed_redo(self):
        # Added with one tooth fewer, then redone to the case's count: the redo builds
        # the same shape as the add does.
        self.add(**{self.redo_key: self.properties[self.redo_key] - 1})
        last = bpy.context.window_manager.operators[-1]
        setattr(last.properties, self.redo_key, self.properties[self.redo_key])
        start = time.perf_counter_ns()
        result = bpy.ops.ed.undo_redo("EXEC_DEFAULT", True)
        elapsed = time.perf_counter_ns() - start
        assert result == {"FINISHED"}, result
        assert len(bpy.data.objects) == 1, list(bpy.data.objects)  # replaced, not added
        empty_scene()
        return elapsed


class MateSide:
    """The add-on's mate added to a wheel of its own, the wheel's add not timed."""

    def __init__(self, properties, teeth):
        self.wheel = Operator(bpy.ops.mesh.torvik_add, {**DEFAULTS, **properties}, "count")
        self.teeth = teeth

    def timed_add(self):
        self.wheel.add()
        start = time.perf_counter_ns()
        result = bpy.ops.mesh.torvik_add_mate("EXEC_DEFAULT", True, count=self.teeth)
        elapsed = time.perf_counter_ns() - start
        assert result == {"FINISHED"}, result
        empty_scene()
        return elapsed


class GearPair:
    """Two gear calls, one of each wheel's teeth."""

    def __init__(self, first, second):
        self.gears = [Operator(bpy.ops.mesh.primitive_gear, dict(number_of_teeth=n), None)
                      for n in (first, second)]

    def timed_add(self):
        start = time.perf_counter_ns()
        for gear in self.gears:
            gear.add()
        elapsed = time.perf_counter_ns() - start
        empty_scene()
        return elapsed


def measure_mates(rounds, pairs):
    """{case: ([ours ns], [gears ns], [ratio])}, pairs alternating who goes first."""
    results = {}
    for _round in range(rounds):
        for name, properties, teeth in MATE_CASES:
            ours, gears = MateSide(properties, teeth), GearPair(properties["count"], teeth)
            times = results.setdefault(name, ([], [], []))
            for pair in range(pairs):
                first, second = (ours, gears) if pair % 2 == 0 else (gears, ours)
                a = first.timed_add()
                b = second.timed_add()
                ours_ns, gears_ns = (a, b) if first is ours else (b, a)
                times[0].append(ours_ns)
                times[1].append(gears_ns)
                times[2].append(ours_ns / gears_ns)
    return results


def print_mate_table(results):
    print()
    print(f"{'mate of':<40} {'ours (ms)':>10} {'2 gears':>10} {'ratio':>7}  target")
    for name, (ours, gears, ratios) in results.items():
        ratio = statistics.median(ratios)
        verdict = "met" if ratio <= MATE_TARGET else "MISSED"
        print(f"{name:<40} {statistics.median(ours) / 1e6:>10.2f} "
              f"{statistics.median(gears) / 1e6:>10.2f} {ratio:>7.3f}  {MATE_TARGET:.2f} {verdict}")
    print(f"(medians of {len(ratios)} pairs; ratio: the median of each pair's ours / two gears)")


def sides(properties, teeth):
    ours = Operator(bpy.ops.mesh.torvik_add, {**DEFAULTS, **properties}, "count")
    gear = Operator(bpy.ops.mesh.primitive_gear, dict(number_of_teeth=teeth), "number_of_teeth")
    return ours, gear


def measure(rounds, pairs):
    """{(case, kind): ([ours ns], [gear ns], [ratio])}, pairs alternating who goes first."""
    results = {}
    for _round in range(rounds):
        for name, properties, teeth in CASES:
            ours, gear = sides(properties, teeth)
            for kind in ("add", "redo"):
                times = results.setdefault((name, kind), ([], [], []))
                for pair in range(pairs):
                    first, second = (ours, gear) if pair % 2 == 0 else (gear, ours)
                    a = getattr(first, "timed_" + kind)()
                    b = getattr(second, "timed_" + kind)()
                    ours_ns, gear_ns = (a, b) if first is ours else (b, a)
                    times[0].append(ours_ns)
                    times[1].append(gear_ns)
                    times[2].append(ours_ns / gear_ns)
    return results


def sizes(operator):
    """The vertices and faces the operator adds."""
    operator.add()
    mesh = bpy.context.view_layer.objects.active.data
    counts = len(mesh.vertices), len(mesh.polygons)
    empty_scene()
    return counts


def print_table(results):
    print()
    print(f"{'case':<40} {'ours (ms)':>10} {'gear (ms)':>10} {'ratio':>7}  target")
    for (name, kind), (ours, gear, ratios) in results.items():
        ratio = statistics.median(ratios)
        verdict = "met" if ratio <= 1.0 else "MISSED"
        print(f"{kind + ', ' + name:<40} {statistics.median(ours) / 1e6:>10.2f} "
              f"{statistics.median(gear) / 1e6:>10.2f} {ratio:>7.3f}  1.00 {verdict}")
    print(f"(medians of {len(ratios)} pairs; ratio: the median of each pair's ours / gear)")
    for name, properties, teeth in CASES:
        (v, f), (gv, gf) = map(sizes, sides(properties, teeth))
        print(f"{name}: ours {v} vertices, {f} triangles; gear {gv} vertices, {gf} faces")


class PackageWorkDone:
    """While active, the add-on's operator takes the package's answers for `properties`
    ready-made: the add-on's own code runs as it is, on what the package gave before."""

    def __init__(self, properties):
        self.addon = sys.modules[ADDON]
        torvik = self.addon.torvik
        settings = {**DEFAULTS, **properties, "width": 0.0}
        grid = self.addon.packaged_module().build(**self.addon.module_settings(settings))
        shape = torvik.grid_to_mesh(grid)
        measures = torvik.measure(shape)
        smooth = torvik.smoothing_shows(shape, self.addon.SMOOTH_ANGLE)
        positions = torvik.positions(shape, settings["tip_radius"])
        self.answers = dict(grid_to_mesh=lambda _grid: shape, measure=lambda _mesh: measures,
                            smoothing_shows=lambda _mesh, _angle: smooth,
                            positions=lambda _mesh, _radius, width=None: positions)
        self.module = type("Ready", (), {"build": lambda _self, **_settings: grid})()
        self.saved = {name: getattr(torvik, name) for name in self.answers}

    def __enter__(self):
        self.saved_module, self.addon._module = self.addon._module, self.module
        for name, answer in self.answers.items():
            setattr(self.addon.torvik, name, answer)

    def __exit__(self, *_exception):
        self.addon._module = self.saved_module
        for name, function in self.saved.items():
            setattr(self.addon.torvik, name, function)


def floor_table(rounds, pairs):
    """Adds with the package's work done beforehand, beside the gear's whole adds."""
    print(f"\n{'floor: package work done before':<40} {'ours (ms)':>10} {'gear (ms)':>10} {'ratio':>7}")
    for name, properties, teeth in CASES:
        ours, gear = sides(properties, teeth)
        times = ([], [], [])
        with PackageWorkDone(properties):
            for pair in range(rounds * pairs):
                first, second = (ours, gear) if pair % 2 == 0 else (gear, ours)
                a, b = first.timed_add(), second.timed_add()
                ours_ns, gear_ns = (a, b) if first is ours else (b, a)
                for values, value in zip(times, (ours_ns, gear_ns, ours_ns / gear_ns)):
                    values.append(value)
        print(f"{'add, ' + name:<40} {statistics.median(times[0]) / 1e6:>10.2f} "
              f"{statistics.median(times[1]) / 1e6:>10.2f} {statistics.median(times[2]):>7.3f}")


def profile(runs=50):
    for name, properties, teeth in CASES:
        for side, operator in zip(("ours", "gear"), sides(properties, teeth)):
            profiler = cProfile.Profile()
            for _ in range(runs):
                profiler.enable()
                operator.add()
                profiler.disable()
                empty_scene()
            text = io.StringIO()
            stats = pstats.Stats(profiler, stream=text)
            stats.sort_stats("tottime").print_stats(16)
            print(f"\n== {side}, {name}: {runs} adds, by own time")
            print(text.getvalue())


def main():
    options = arguments()
    bpy.ops.preferences.addon_install(filepath=options["zip_path"], overwrite=True)
    for module in (ADDON, BASELINE):
        if addon_utils.enable(module, default_set=True) is None:
            raise SystemExit(f"the add-on {module} cannot be enabled")
    bpy.ops.ed.undo_push(message="start")  # starts the undo system in background mode
    empty_scene()
    if options["profile"]:
        profile()
        return
    measure(1, 2)  # warms both operators and their imports up
    print_table(measure(options["rounds"], options["pairs"]))
    measure_mates(1, 2)
    print_mate_table(measure_mates(options["rounds"], options["pairs"]))
    if options["floor"]:
        floor_table(options["rounds"], options["pairs"])


main()
