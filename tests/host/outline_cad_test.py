#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""torvik's outlines in the CAD programs makers cut from, which share no code with it:
OpenSCAD imports the DXF and the SVG and extrudes them (the mesh it exports holds the
part's area times its height, the volume `torvik --info` gives, at the part's place);
FreeCAD's DXF import takes the DXF without a complaint and closes each loop into a
wire; and the tool paths of --kerf against Shapely's buffer of the part, an offset of
its own, with the refusals of a kerf that no path can take.

usage: /usr/bin/python3 outline_cad_test.py TORVIK WORK_DIRECTORY
(Debian's Python, for python3-ezdxf and python3-shapely; openscad and freecad-python3
installed)
"""

import json
import math
import os
import re
import subprocess
import sys
import unittest

import ezdxf
from shapely.geometry import Polygon

TORVIK, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
TIP_RADIUS = 0.9921875  # the module's, in its own unit
FACE_HEIGHT = 1.9921875  # a wheel's, from the bottom face to the top
BAND_HEIGHT = 20 / 127  # the band's square section
RING = dict(AspectRate=1, Type=3, Count=16, BigHole=1)
PAIR = dict(AspectRate=1, Type=3, Count=24, BigHole=1)
PAIR_OPTIONS = ["--mate", "12", "--mate-layout", "print"]
BAND = dict(AspectRate=1, Type=6, Count=16)


def headless():
    """The environment for a program with a window of its own: no display, and a home
    of the test's, so that nothing of the user's settings is read or written."""
    home = os.path.join(WORK, "home")
    os.makedirs(home, exist_ok=True)
    environment = {**os.environ, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                   "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_DATA_HOME": os.path.join(home, "data"),
                   "QT_QPA_PLATFORM": "offscreen"}
    environment.pop("DISPLAY", None)
    return environment


def torvik(name, settings, extra=(), outputs=("svg", "dxf")):
    """Runs torvik with --info and an -o file of each extension in a folder of its own:
    the completed process and the files by extension."""
    folder = os.path.join(WORK, name)
    os.makedirs(folder, exist_ok=True)
    files = {ext: os.path.join(folder, f"{name}.{ext}") for ext in outputs}
    sets = [f"--set={key}={value}" for key, value in settings.items()]
    arguments = [TORVIK, *sets, "--scale", "50", "--info", *extra]
    for path in files.values():
        arguments += ["-o", path]
    return subprocess.run(arguments, capture_output=True, text=True), files


def ran(name, settings, extra=()):
    done, files = torvik(name, settings, extra)
    if done.returncode != 0:
        raise AssertionError(f"torvik {name}: {done.stderr}")
    return done.stdout, files


def info_number(stdout, pattern):
    return float(re.search(pattern, stdout, re.M).group(1))


def dxf_parts(path):
    """The DXF's loops by part, as ezdxf reads them: {"": [outer, inner...], "MATE": [...]}."""
    parts = {}
    for e in ezdxf.readfile(path).modelspace().query("LWPOLYLINE"):
        name, _, kind = e.dxf.layer.rpartition("-")
        loops = parts.setdefault(name, [])
        loop = [(x, y) for x, y in e.get_points("xy")]
        loops.insert(0, loop) if kind == "OUTER" else loops.append(loop)
    return parts


def shoelace(loop):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(loop, loop[1:] + loop[:1])) / 2


def stl_measures(path):
    """The volume and bounding box (x, y, z lows and highs) of an ASCII STL."""
    vertices = [tuple(float(v) for v in line.split()[1:4]) for line in open(path) if line.strip().startswith("vertex")]
    volume = 0.0
    for a, b, c in zip(vertices[0::3], vertices[1::3], vertices[2::3]):
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                   + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    lows = [min(v[k] for v in vertices) for k in range(3)]
    highs = [max(v[k] for v in vertices) for k in range(3)]
    return volume, lows, highs


def openscad_extrusion(outline, height):
    """OpenSCAD's `linear_extrude(height) import(outline)`, exported as STL: its warnings
    and its measures."""
    scad = outline + ".scad"
    stl = outline + ".scad.stl"
    with open(scad, "w") as out:
        out.write(f'linear_extrude(height={height!r}) import("{os.path.basename(outline)}");\n')
    done = subprocess.run(["openscad", "-o", stl, scad], capture_output=True, text=True, env=headless(),
                          cwd=os.path.dirname(outline), timeout=120)
    complaints = [line for line in (done.stdout + done.stderr).splitlines()
                  if re.search(r"WARNING|ERROR|empty", line)]
    if done.returncode != 0:
        complaints.append(f"exit status {done.returncode}")
    return complaints, (stl_measures(stl) if done.returncode == 0 else None)


FREECAD_SCRIPT = r"""
import json, os
import FreeCAD, Part, importDXF
document = FreeCAD.newDocument("outline")
importDXF.insert(os.environ["TORVIK_DXF"], "outline")
edges = [edge for o in document.Objects if hasattr(o, "Shape") for edge in o.Shape.Edges]
wires = [Part.Wire(group) for group in Part.sortEdges(edges)]
print("TORVIK-RESULT " + json.dumps([[w.isClosed(), Part.Face(w).Area if w.isClosed() else 0] for w in wires]))
"""


def freecad_import(dxf):
    """FreeCAD's DXF import of the file: its complaints and its wires, (closed, area) each."""
    script = os.path.join(WORK, "freecad_import.py")
    with open(script, "w") as out:
        out.write(FREECAD_SCRIPT)
    done = subprocess.run(["freecadcmd", script], capture_output=True, text=True, env={**headless(), "TORVIK_DXF": dxf},
                          timeout=120)
    lines = (done.stdout + done.stderr).replace("\r", "\n").splitlines()
    complaints = [line for line in lines if re.search(r"CDxfRead|[Ff]ailed|[Ee]rror|[Uu]nsupported", line)]
    result = [line for line in lines if line.startswith("TORVIK-RESULT ")]
    return complaints, json.loads(result[-1][len("TORVIK-RESULT "):]) if result else None


class OpenScadTest(unittest.TestCase):
    """OpenSCAD reads each part with its bores open, at its place: the extruded mesh's
    volume is --info's, its box the part's on the page."""

    # name, settings, options, the part's height along the axis in millimetres
    SHAPES = [
        ("ring", RING, (), FACE_HEIGHT * 50 / TIP_RADIUS),
        ("band", BAND, (), BAND_HEIGHT * 50 / TIP_RADIUS),
        ("band-width", BAND, ("--width", "10"), 10.0),  # the band's section 10 mm along the axis
        ("pair", PAIR, PAIR_OPTIONS, FACE_HEIGHT * 50 / TIP_RADIUS),
    ]

    def test_the_dxf_and_the_svg_extrude_to_the_part(self):
        for name, settings, extra, height in self.SHAPES:
            stdout, files = ran(f"openscad-{name}", settings, extra)
            volume = info_number(stdout, r"^volume +(\S+) mm\^3")
            if "--mate" in extra:
                volume += info_number(stdout, r"^matemesh .*volume (\S+) mm\^3")
            # --info's box along the axis is the part's height.
            low, high = (float(v) for v in re.search(r"^bounds .* z (\S+) \.\. (\S+) mm", stdout, re.M).groups())
            self.assertAlmostEqual(high - low, height, delta=0.0015)
            loops = [loop for part in dxf_parts(files["dxf"]).values() for loop in part]
            xs = [x for loop in loops for x, _ in loop]
            ys = [y for loop in loops for _, y in loop]
            # The page starts at the first part's square: 51 mm left of and below its axis.
            for ext, shift in (("dxf", 0), ("svg", 51)):
                with self.subTest(name=name, format=ext):
                    complaints, measures = openscad_extrusion(files[ext], height)
                    self.assertEqual(complaints, [])
                    got, lows, highs = measures
                    self.assertAlmostEqual(got, volume, delta=1e-4 * volume)
                    for low, high, values in ((lows[0], highs[0], xs), (lows[1], highs[1], ys)):
                        self.assertAlmostEqual(low, min(values) + shift, delta=1e-3)
                        self.assertAlmostEqual(high, max(values) + shift, delta=1e-3)
                    self.assertAlmostEqual(highs[2] - lows[2], height, delta=1e-3)  # six digits


class FreeCadTest(unittest.TestCase):
    """FreeCAD's DXF import: no complaint about the tables, and every loop a closed wire of
    the area ezdxf finds."""

    def test_every_loop_is_a_closed_wire(self):
        for name, settings, extra in (("ring", RING, ()), ("pair", PAIR, PAIR_OPTIONS),
                                      ("ring-kerf", RING, ("--kerf", "0.5"))):
            with self.subTest(name):
                _, files = ran(f"freecad-{name}", settings, extra)
                complaints, wires = freecad_import(files["dxf"])
                self.assertEqual(complaints, [])
                self.assertIsNotNone(wires, "no result from FreeCAD")
                self.assertTrue(all(closed for closed, _ in wires), wires)
                expected = sorted(abs(shoelace(loop)) for part in dxf_parts(files["dxf"]).values() for loop in part)
                got = sorted(area for _, area in wires)
                self.assertEqual(len(got), len(expected))
                for a, b in zip(got, expected):
                    self.assertAlmostEqual(a, b, delta=1e-6 * b)


def polygon(loops):
    return Polygon(loops[0], loops[1:])


class KerfTest(unittest.TestCase):
    """--kerf's paths are the part grown by half the kerf, as Shapely's buffer grows it
    (round joins), within a hundredth of a millimetre along the perimeter; --annotate
    states it; a kerf of 0 is no kerf; and a kerf that no path can take is refused."""

    def test_the_path_is_the_part_grown_by_half_the_kerf(self):
        for name, settings, extra in (("ring", RING, ()), ("pair", PAIR, PAIR_OPTIONS),
                                      ("faceted-bore", dict(RING, BigHole=0), ()),
                                      ("keyed-shaft-bore", dict(AspectRate=1, Type=0, Count=24),
                                       ("--bore", "8:key=2x1"))):
            _, plain = ran(f"kerf-{name}-0", settings, extra)
            for kerf in ("0.15", "1"):
                with self.subTest(name=name, kerf=kerf):
                    _, cut = ran(f"kerf-{name}-{kerf}", settings, (*extra, "--kerf", kerf, "--annotate"))
                    parts, paths = dxf_parts(plain["dxf"]), dxf_parts(cut["dxf"])
                    self.assertEqual(list(parts), list(paths))
                    for key in parts:
                        part, path = polygon(parts[key]), polygon(paths[key])
                        self.assertTrue(path.is_valid)
                        self.assertEqual(len(path.interiors), len(part.interiors))
                        grown = part.buffer(float(kerf) / 2, resolution=256)
                        self.assertLess(grown.symmetric_difference(path).area, 0.01 * part.length)
                        for bore, inside in zip(part.interiors, path.interiors):
                            self.assertLess(Polygon(inside).area, Polygon(bore).area)
                    texts = [e.dxf.text for e in ezdxf.readfile(cut["dxf"]).modelspace().query("TEXT")]
                    self.assertIn(f"kerf {kerf} mm: the lines are the beam's path, {float(kerf) / 2:g} mm off the part",
                                  texts)
                    # The sizes stated are still the part's.
                    self.assertIn("tip diameter 100 mm", texts)

    def test_a_kerf_of_0_is_no_kerf(self):
        _, plain = ran("no-kerf", RING, ("--annotate",))
        _, zero = ran("kerf-0", RING, ("--annotate", "--kerf", "0"))
        for ext in ("svg", "dxf"):
            with open(plain[ext], "rb") as a, open(zero[ext], "rb") as b:
                self.assertEqual(a.read(), b.read(), ext)

    def test_a_kerf_no_path_takes_is_refused(self):
        cases = [
            ("negative", RING, "-0.1", r"malformed --kerf -0\.1: expected a number of millimetres, 0 or more"),
            ("infinite", RING, "inf", r"malformed --kerf inf"),
            ("nan", RING, "nan", r"malformed --kerf nan"),
            ("bore", RING, "60", r"the kerf of 60 mm closes the bore of 58\.89 mm"),
            ("tooth-gap", dict(AspectRate=1, Type=0, Count=32), "4",
             r"the kerf of 4 mm closes a gap between the teeth: .* uncut"),
            ("pair", PAIR, "5", r"the kerf of 5 mm closes a gap between the teeth"),
        ]
        for name, settings, kerf, message in cases:
            with self.subTest(name):
                extra = PAIR_OPTIONS if settings is PAIR else []
                done, files = torvik(f"refused-{name}", settings, (*extra, "--kerf", kerf),
                                     outputs=("svg", "dxf", "stl"))
                self.assertEqual(done.returncode, 1)
                self.assertRegex(done.stderr, f"^torvik: {message}[^\n]*\n$")
                for path in files.values():
                    self.assertFalse(os.path.exists(path), path)


class WidthTest(unittest.TestCase):
    """--width on the band and the wire: the band's section takes it along the axis, and
    its outline's warning names that sheet; the wire, round, takes none."""

    def test_the_band_takes_the_width_and_the_wire_refuses_it(self):
        done, _ = torvik("width-band", BAND, ("--width", "12.5"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r"(?m)^width +12\.500 mm along the axis")
        self.assertRegex(done.stdout, r"(?m)^bounds .* z -6\.250 \.\. 6\.250 mm")
        self.assertIn("only from a sheet as thick as the band's section, 12.5 mm", done.stderr)
        done, files = torvik("width-wire", dict(AspectRate=1, Type=7, Count=16), ("--width", "30"),
                             outputs=("stl", "svg"))
        self.assertEqual(done.returncode, 1)
        self.assertRegex(done.stderr, r"^torvik: the toothed wire takes no face width: its section is round[^\n]*\n$")
        for path in files.values():
            self.assertFalse(os.path.exists(path), path)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
