# SPDX-License-Identifier: MIT
"""The package's mate against the command line's: `torvik --info --mate` and the pair's file."""

import decimal
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from support import HOST_PATH, MODULE_PATH, linux_native_files, packaged_copy
from test_mesh import as_float32, read_ply

import torvik

PYTHON = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "python")
# The first wheel (Module.build's keywords), the mate's count, the tip radius and the
# face width (None: the module's proportions).
PAIRS = [
    (dict(aspect_rate=1, type=torvik.HELICAL_RING, count=24, big_hole=True), 16, 50.0, 20.0),
    (dict(aspect_rate=0, type=torvik.SPUR_DISC, count=12, depth=25.5), 8, 12.5, None),
    (dict(aspect_rate=1, type=torvik.HERRINGBONE_DISC, count=16, big_hole=False), 30, 40.0, 15.0),
]


def host_arguments(settings, count, scale, width):
    chosen = {**dict(aspect_rate=1, type=0, count=24, depth=20.0, crystal=False, big_hole=True), **settings}
    keys = dict(aspect_rate="AspectRate", type="Type", count="Count", depth="Depth", crystal="Crystal",
                big_hole="BigHole")
    arguments = [HOST_PATH, "--module", MODULE_PATH, "--mate", str(count), "--scale", str(scale)]
    arguments += [f"--set={keys[k]}={int(v) if isinstance(v, bool) else v}" for k, v in chosen.items()]
    return arguments + ([] if width is None else ["--width", str(width)])


def fixed(value, decimals):
    return f"{value + 0.0:.{decimals}f}"


class MateTest(unittest.TestCase):
    def setUp(self):
        self.module = torvik.Module(MODULE_PATH)
        self.folder = tempfile.mkdtemp(prefix="torvik-mate-")
        self.addCleanup(shutil.rmtree, self.folder)

    def test_the_mate_is_the_one_the_command_line_reports_and_writes(self):
        for settings, count, scale, width in PAIRS:
            with self.subTest(settings=settings, count=count, width=width):
                pair = self.module.mate(settings, count, scale=scale, width=width)
                ply = os.path.join(self.folder, "pair.ply")
                info = subprocess.run(host_arguments(settings, count, scale, width) + ["--info", "-o", ply],
                                      check=True, capture_output=True, text=True).stdout
                twisted = settings["type"] % 3 != 0
                self.assertEqual(pair.mirrored, twisted)
                reading = format(decimal.Decimal(pair.depth_text), "f")  # as a person reads it
                self.assertIn(f"mate      Count {count}, Depth {reading} (the settings file holds "
                              f"{pair.depth_text}), tip radius "
                              f"{fixed(pair.mate_tip, 3)} mm{', mirrored' if twisted else ''}", info)
                self.assertEqual(pair.settings["count"], count)
                self.assertIn(f"matemesh  {pair.mesh.vertex_count} vertices, {pair.mesh.triangle_count} triangles, "
                              "closed", info)
                self.assertIn(f"ratio     {fixed(pair.ratio, 6)} ({settings['count']} : {count} teeth", info)
                self.assertEqual(pair.ratio, settings["count"] / count)
                self.assertIn(f"centre    {fixed(pair.centre_distance, 3)} mm between the axes", info)
                self.assertIn(f"phase     {fixed(math.degrees(pair.phase), 4)} degrees", info)
                self.assertIn(f"engagement {fixed(pair.engagement * 100, 1)} % of the tooth depth of "
                              f"{fixed(pair.tooth_depth, 3)} mm", info)
                self.assertIn(f"clearance {fixed(pair.clearance, 4)} mm", info)
                self.assertGreater(pair.clearance, pair.missed_motion)
                self.assertNotEqual(pair.mesh, pair.first_mesh)

                # The pair's file holds the first at rest, then the mate where it stands.
                vertices, triangles = read_ply(ply)
                first, mate = pair.first_placed(), pair.placed()
                self.assertEqual(vertices, as_float32(first.vertices) + as_float32(mate.vertices))
                n = first.vertex_count
                self.assertEqual(triangles, first.triangles + [(a + n, b + n, c + n) for a, b, c in mate.triangles])
                # Mirrored, the mate's faces still point outwards.
                self.assertGreater(torvik.measure(mate).volume, 0)
                self.assertTrue(torvik.measure(mate).closed)

    def test_a_mate_the_command_line_refuses_raises_its_reason(self):
        cases = [
            (dict(type=torvik.TOOTHED_BAND, count=16), 8),
            (dict(type=torvik.TOOTHED_WIRE, count=16), 8),
            (dict(count=24), 0),
            (dict(count=24), -3),
            (dict(count=24), 40),
            (dict(aspect_rate=0, count=12), 17),
            (dict(count=24, depth=0), 12),
            (dict(type=3, count=8, big_hole=False), 2),  # an open ring of 2 teeth
            (dict(count=16, depth=5e-324), 8),  # no sizes a double holds
            (dict(count=22, depth=1e-300), 21),  # nor a file's floats
        ]
        for settings, count in cases:
            with self.subTest(settings=settings, count=count):
                done = subprocess.run(host_arguments(settings, count, 50.0, None) + ["--info"],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 1)
                [message] = re.findall(r"^torvik: (no mate: .*)$", done.stderr, re.MULTILINE)
                with self.assertRaises(ValueError) as raised:
                    self.module.mate(settings, count)
                self.assertEqual(str(raised.exception), message)
                with self.assertRaises(ValueError) as planned:
                    torvik.plan_mate(settings, count)
                self.assertEqual(str(planned.exception), message)

    def test_a_fit_stands_the_mate_where_the_command_line_stands_it(self):
        # A spur disc of tip radius 20 mm, 8 mm wide, and its mate of 12, and a helical one.
        for settings in (dict(aspect_rate=1, count=24), dict(aspect_rate=1, type=torvik.HELICAL_DISC, count=24)):
            for clearance, backlash in ((0.1, 0.0), (0.0, 0.3), (0.05, 0.4)):
                with self.subTest(settings=settings, clearance=clearance, backlash=backlash):
                    pair = self.module.mate(settings, 12, scale=20.0, width=8.0, clearance=clearance,
                                            backlash=backlash)
                    ply = os.path.join(self.folder, "fit.ply")
                    info = subprocess.run(host_arguments(settings, 12, 20.0, 8.0) + [
                        "--clearance", repr(clearance), "--backlash", repr(backlash), "--info", "-o", ply],
                        check=True, capture_output=True, text=True).stdout
                    self.assertIn(f"centre    {fixed(pair.centre_distance, 3)} mm between the axes", info)
                    self.assertIn(f"clearance {fixed(pair.clearance, 4)} mm", info)
                    self.assertIn(f"backlash  {fixed(pair.backlash, 3)} mm found at the tightest pose", info)
                    self.assertIn(f"the centre distance {fixed(pair.growth, 3)} mm farther out than with neither",
                                  info)
                    self.assertGreaterEqual(pair.clearance, clearance + pair.missed_motion)
                    self.assertGreaterEqual(pair.backlash, backlash)
                    self.assertGreater(pair.growth, 0)
                    self.assertIsInstance(pair.fit_tight, bool)
                    vertices, _triangles = read_ply(ply)
                    self.assertEqual(vertices, as_float32(pair.first_placed().vertices) +
                                     as_float32(pair.placed().vertices))
        # Without a fit, none is reported.
        plain = self.module.mate(dict(aspect_rate=1, count=24), 12, scale=20.0, width=8.0)
        self.assertEqual((plain.backlash, plain.growth, plain.fit_tight), (None, None, None))

    def test_a_fit_the_command_line_refuses_raises_its_reason(self):
        settings = dict(aspect_rate=1, count=24)
        cases = [  # clearance, backlash, the command line's words after "torvik: "
            (-1.0, 0.0, "malformed --clearance -1.0: expected a number of millimetres, 0 or more"),
            (0.0, math.inf, "malformed --backlash inf: expected a number of millimetres, 0 or more"),
            (30.0, 0.0, None),
            (0.1, 40.0, None),
        ]
        for clearance, backlash, words in cases:
            with self.subTest(clearance=clearance, backlash=backlash):
                done = subprocess.run(host_arguments(settings, 12, 20.0, 8.0) + [
                    "--clearance", repr(clearance), "--backlash", repr(backlash)], capture_output=True, text=True)
                self.assertEqual(done.returncode, 1)
                [message] = re.findall(r"^torvik: (.*)$", done.stderr, re.MULTILINE)
                with self.assertRaises(ValueError) as raised:
                    self.module.mate(settings, 12, scale=20.0, width=8.0, clearance=clearance, backlash=backlash)
                if words is None:  # no centre distance gives it: the same line, the largest named
                    self.assertEqual(str(raised.exception), message)
                    self.assertIn("before the teeth part: at most", message)
                else:  # the same reason, after the option's name or the value's
                    self.assertEqual(message, words)
                    self.assertTrue(str(raised.exception).endswith("expected a number of millimetres, 0 or more"))
        for bad in ("0.1", None, True):
            with self.assertRaises(TypeError):
                self.module.mate(settings, 12, clearance=bad)

    def test_a_mate_that_never_engages_raises_the_words_of_the_command_line(self):
        # Planned, built and proven, but the checks miss more than the teeth are deep.
        cases = [(dict(type=1, count=24, depth=0.05), 16), (dict(type=2, count=24, depth=0.1), 16)]
        for settings, count in cases:
            with self.subTest(settings=settings, count=count):
                done = subprocess.run(host_arguments(settings, count, 50.0, None) + ["--info"],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 1)
                [message] = re.findall(r"^torvik: (no mate: .*)$", done.stderr, re.MULTILINE)
                self.assertIn("the mate never engages", message)
                with self.assertRaises(ValueError) as raised:
                    self.module.mate(settings, count)
                self.assertEqual(str(raised.exception), message)

    def test_bad_arguments_raise_before_anything_runs(self):
        cases = [
            ((dict(), 8), dict(width=0), ValueError, "width must be a positive number"),
            ((dict(), 8), dict(scale=-1), ValueError, "scale must be a positive number"),
            ((dict(), 8.0), {}, TypeError, "the mate's count must be an int"),
            ((dict(), True), {}, TypeError, "the mate's count must be an int"),
            ((dict(colour=3), 8), {}, TypeError, "no setting 'colour'"),
            ((dict(depth=float("nan")), 8), {}, ValueError, "depth must be a finite number"),
        ]
        for arguments, options, error, words in cases:
            with self.subTest(arguments=arguments, options=options):
                with self.assertRaisesRegex(error, re.escape(words)):
                    self.module.mate(*arguments, **options)

    def test_counts_reach_the_library_as_given_or_not_at_all(self):
        # ctypes would wrap a count beyond int64 into one the library takes: 2**64 + 16
        # into 16, a mate that exists. The ends of int64 reach it as they are.
        cases = [
            (2**64 + 16, "a mate of 18446744073709551632 teeth has none: its count is out of range"),
            (2**63, "a mate of 9223372036854775808 teeth has none: its count is out of range"),
            (-(2**63) - 1, "a mate of -9223372036854775809 teeth has none: its count is out of range"),
            (-(2**64) + 16, "a mate of -18446744073709551600 teeth has none: its count is out of range"),
            (10**400, "a mate of an int of about 1e400 teeth has none"),
            (2**63 - 1, "a mate of 9223372036854775807 teeth does not close"),
            (-(2**63), "a mate of -9223372036854775808 teeth has none: its count must be 1 or more"),
        ]
        for count, words in cases:
            with self.subTest(count=count):
                for make in (lambda: torvik.plan_mate({}, count), lambda: self.module.mate({}, count)):
                    with self.assertRaises(ValueError) as raised:
                        make()
                    self.assertIn(f"no mate: {words}", str(raised.exception))

    def test_what_the_parts_library_refuses_raises_its_words(self):
        mesh = self.module.mate({}, 12).mesh
        cases = [  # the mesh, the scale
            (torvik.Mesh([(math.nan, 0.0, 0.0)] * 3, [(0, 1, 2)]), (1.0, 1.0)),
            (torvik.Mesh([(0.0, 0.0, 0.0)] * 3, [(0, 1, 3)]), (1.0, 1.0)),  # no vertex 3
            (mesh, (0.0, 1.0)),
            (mesh, (1.0, -math.inf)),
        ]
        for placed, scale in cases:
            with self.subTest(mesh=placed, scale=scale):
                with self.assertRaises(ValueError) as raised:
                    torvik.place_mesh(placed, scale)
                self.assertTrue(str(raised.exception).startswith(
                    "place: an argument the parts library does not take"), str(raised.exception))

    def run_packaged(self, platform, native_files, names=None):
        """What a fresh process prints with a copy of the package whose modules/ folder
        holds `native_files` (under `names`), after `platform` (code that names the
        parts library as a platform's package does): whether the wheel itself still
        meshes, then what plan_mate and the mate give or raise."""
        packaged_copy(self.folder, native_files, names)
        code = (
            "import torvik, torvik._native\n" + platform + FACTS +
            "module = torvik.Module()\n"
            "print(torvik.grid_to_mesh(module.build(count=16)).triangle_count > 0)\n"
            "print(facts(lambda: torvik.plan_mate({}, 8)))\n"
            "print(facts(lambda: module.mate({}, 8)))\n"
        )
        done = subprocess.run([sys.executable, "-c", code], env=dict(os.environ, PYTHONPATH=self.folder),
                              capture_output=True, text=True, check=True)
        lines = done.stdout.splitlines()
        self.assertEqual(len(lines), 3, done.stdout)
        self.assertEqual(lines[0], "True")  # the wheel itself works as ever
        return lines[1:]

    def test_without_the_parts_library_the_mate_says_it_is_unavailable(self):
        # A package with the module, the hosts' library and the mesh library and no parts
        # library, under the Linux file name and under the Windows one.
        natives = [name for name in linux_native_files() if "parts" not in name]
        for platform, name in (("", "libtorvik_parts.so"), (WINDOWS_NAMING, "torvik_parts.dll")):
            with self.subTest(name=name):
                shutil.rmtree(self.folder)
                planned, mated = self.run_packaged(platform, natives)
                self.assertEqual(planned, mated)
                self.assertTrue(planned.startswith("unavailable: "), planned)
                self.assertIn("needs the parts library", planned)
                self.assertIn(os.path.join(self.folder, "torvik", "modules", "linux-x86_64", name), planned)

    def test_windows_packages_load_the_parts_library_by_its_windows_name(self):
        # The package on Windows looks for torvik_parts.dll among its libraries, as it
        # does for the others; here the Linux library lies under that name, and the mate
        # is the one the Linux name gives.
        shutil.rmtree(self.folder)
        planned, mated = self.run_packaged(WINDOWS_NAMING, linux_native_files(),
                                           {"libtorvik_parts.so": "torvik_parts.dll"})
        namespace = {"torvik": torvik}
        exec(FACTS, namespace)
        self.assertEqual(planned, namespace["facts"](lambda: torvik.plan_mate({}, 8)))
        self.assertEqual(mated, namespace["facts"](lambda: self.module.mate({}, 8)))
        self.assertIn("'centre_distance'", mated)


# A plan's or a mate's facts (its numbers, texts and flags, to the bit), or why there
# is none.
FACTS = (
    "def facts(make):\n"
    "    try:\n"
    "        made = make()\n"
    "    except torvik.MateUnavailableError as error:\n"
    "        return 'unavailable: ' + str(error)\n"
    "    return repr(sorted((k, v.hex() if isinstance(v, float) else v) for k, v in vars(made).items()\n"
    "                       if isinstance(v, (bool, int, float, str, tuple))))\n"
)

# Names the parts library as the package does on Windows (sys.platform "win32").
WINDOWS_NAMING = "torvik._native.PARTS_LIBRARY_FILE_NAME = {!r}\n".format(
    subprocess.run([sys.executable, "-c", "import sys; sys.platform = 'win32'; import torvik._native; "
                    "print(torvik._native.PARTS_LIBRARY_FILE_NAME)"],
                   env=dict(os.environ, PYTHONPATH=PYTHON), capture_output=True, text=True,
                   check=True).stdout.strip())


if __name__ == "__main__":
    unittest.main()
