#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Bored discs and a bored pair as torvik writes them, read back by readers that share
no code with it: each solid of the OBJ read by this file's own parser, closed and of the
volume its unbored run has less the bore's prism (the bore's area from plane geometry,
a round hole's between its circle's and that of a circle 0.01 mm wider); the DXF read by
ezdxf, the bore an inner loop of that area within the reach the bore is written to
have; and the twisted discs' bored meshes without crossing faces by torvik's own check.

usage: bore_readers_test.py TORVIK WORK
(Debian's Python, for python3-ezdxf)
"""
import math
import os
import re
import subprocess
import sys
import unittest

from ezdxf import recover

TORVIK, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
TOLERANCE = 0.01  # a round hole's polygon lies outside its circle by at most this, in mm
TIP, WIDTH = 20.0, 8.0  # a 24-tooth disc of tip radius 20 mm, 8 mm wide


def run(name, *arguments):
    folder = os.path.join(WORK, name)
    os.makedirs(folder, exist_ok=True)
    obj, dxf = os.path.join(folder, "w.obj"), os.path.join(folder, "w.dxf")
    done = subprocess.run([TORVIK, "--set=AspectRate=1", "--set=Count=24", "--scale", str(TIP),
                           "--width", str(WIDTH), "--info", "-o", obj, "-o", dxf, *arguments],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"torvik {' '.join(arguments)}: {done.stderr}")
    return obj, dxf, done.stdout


def obj_solids(path):
    """Each object's vertices and triangles ("o NAME" starts one; indices are the file's)."""
    vertices, solids = [], {}
    name = "torvik"
    with open(path, encoding="ascii") as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if fields[0] == "o":
                name = fields[1]
            elif fields[0] == "v":
                vertices.append(tuple(float(x) for x in fields[1:4]))
            elif fields[0] == "f":
                solids.setdefault(name, []).append(tuple(int(x.split("/")[0]) - 1 for x in fields[1:]))
    return vertices, solids


def closed_volume(vertices, triangles):
    """The volume of a closed surface; None when an edge is not used twice in opposite ways."""
    edges = {}
    for t in triangles:
        for a, b in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            edges[(a, b)] = edges.get((a, b), 0) + 1
    if any(count != 1 or edges.get((b, a)) != 1 for (a, b), count in edges.items()):
        return None
    volume = 0.0
    for a, b, c in triangles:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = vertices[a], vertices[b], vertices[c]
        volume += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)
    return volume / 6


def segment_area(r, height):
    """The part of a circle of radius r beyond the chord at `height` from its centre."""
    return r * r * math.acos(height / r) - height * math.sqrt(r * r - height * height)


# Each bore: its text, its area's bounds in mm² and the farthest its edge reaches.
def bores():
    def circle(r):
        return math.pi * r * r

    def keyed(r):  # the circle with the 2 mm strip from it out to 5 mm from the axis
        return circle(r) + 10 - (math.sqrt(r * r - 1) + r * r * math.asin(1 / r))

    wider = TOLERANCE
    return [
        ("5", (circle(2.5), circle(2.5 + wider)), 2.5 + wider),
        # 5:flat=4.5: the flat 2 mm from the axis
        ("5:flat=4.5", (circle(2.5) - segment_area(2.5, 2), circle(2.5 + wider) - segment_area(2.5 + wider, 2)),
         2.5 + wider),
        ("hex:5.5", (5.5 ** 2 * math.sqrt(3) / 2 - 1e-9, 5.5 ** 2 * math.sqrt(3) / 2 + 1e-9), 5.5 / math.sqrt(3)),
        ("8:key=2x1", (keyed(4), keyed(4 + wider)), math.hypot(1, 5)),
    ]


class BoredDiscs(unittest.TestCase):
    def test_each_bore_takes_its_prism_from_the_disc_and_is_the_outline_s_inner_loop(self):
        for kind in ("Type=0", "Type=1", "Type=2"):
            obj, _, _ = run(kind.replace("=", ""), "--set=" + kind)
            vertices, solids = obj_solids(obj)
            solid = closed_volume(vertices, solids["torvik"])
            for text, (least, most), reach in bores():
                with self.subTest(kind=kind, bore=text):
                    name = kind.replace("=", "") + "-" + re.sub(r"\W", "_", text)
                    obj, dxf, info = run(name, "--set=" + kind, "--bore", text)
                    vertices, solids = obj_solids(obj)
                    bored = closed_volume(vertices, solids["torvik"])
                    self.assertIsNotNone(bored, "open")
                    # float positions: a little slack on the volume's difference
                    self.assertGreaterEqual(solid - bored, least * WIDTH - 0.02)
                    self.assertLessEqual(solid - bored, most * WIDTH + 0.02)
                    self.assertIn("crossings none", info)
                    doc, auditor = recover.readfile(dxf)
                    self.assertEqual(auditor.errors, [])
                    loops = [[(x, y) for x, y in e.get_points("xy")]
                             for e in doc.modelspace().query("LWPOLYLINE")]
                    self.assertEqual(len(loops), 2)
                    inner = min(loops, key=lambda loop: max(math.hypot(*p) for p in loop))
                    area = -sum(x0 * y1 - x1 * y0
                                for (x0, y0), (x1, y1) in zip(inner, inner[1:] + inner[:1])) / 2
                    self.assertGreaterEqual(area, least - 1e-4)  # clockwise: a hole
                    self.assertLessEqual(area, most + 1e-4)
                    self.assertLessEqual(max(math.hypot(*p) for p in inner), reach + 1e-6)

    def test_a_bored_pair_keeps_its_centre_distance_and_both_wheels_their_bores(self):
        obj, _, plain = run("pair", "--set=Type=1", "--mate", "12")
        vertices, solids = obj_solids(obj)
        plain_volumes = [closed_volume(vertices, solids[n]) for n in ("torvik", "torvik-mate")]
        obj, dxf, info = run("pair-bored", "--set=Type=1", "--mate", "12", "--bore", "5",
                             "--mate-bore", "hex:3")
        centre = re.compile(r"^centre +(\S+) mm", re.M)
        self.assertEqual(centre.search(plain).group(1), centre.search(info).group(1))
        vertices, solids = obj_solids(obj)
        volumes = [closed_volume(vertices, solids[n]) for n in ("torvik", "torvik-mate")]
        self.assertNotIn(None, volumes)
        self.assertAlmostEqual(plain_volumes[0] - volumes[0], math.pi * 2.5 ** 2 * WIDTH, delta=0.6)
        self.assertAlmostEqual(plain_volumes[1] - volumes[1], 9 * math.sqrt(3) / 2 * WIDTH, delta=0.02)
        doc, _ = recover.readfile(dxf)
        self.assertEqual(len(doc.modelspace().query("LWPOLYLINE")), 4)  # each wheel's two loops


class Refusals(unittest.TestCase):
    def test_each_refusal_is_one_line_exit_1_and_no_file(self):
        rows = [
            (["--bore", "33"], "which leaves 0.31 mm of wall to the root circle (33.63 mm across)"),
            (["--bore", "40"], "beyond the root circle"),
            (["--bore", "5:flat=6"], "a flat does not fit its circle"),
            (["--bore", "8:key=9x1"], "a keyway does not fit its circle"),
            (["--bore", "-5"], "not negative"),
            (["--bore", "nan"], "finite"),
            (["--bore", "5mm"], "expected a diameter"),
            (["--set=Type=4", "--bore", "5"], "the helical ring has the module's own bore"),
            (["--set=Type=6", "--bore", "5"], "the toothed band takes no bore"),
            (["--mate", "12", "--mate-bore", "40"], "--mate-bore 40: the bore reaches"),
        ]
        folder = os.path.join(WORK, "refused")
        os.makedirs(folder, exist_ok=True)
        for arguments, reason in rows:
            with self.subTest(arguments=arguments):
                out = os.path.join(folder, "w.stl")
                done = subprocess.run([TORVIK, "--set=AspectRate=1", "--set=Count=24", "--scale",
                                       str(TIP), "-o", out, *arguments], capture_output=True, text=True)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertIn(reason, done.stderr)
                self.assertFalse(os.path.exists(out))

    def test_a_mate_bore_without_a_mate_is_warned_about_and_the_wheel_written(self):
        out = os.path.join(WORK, "lone-mate-bore.stl")
        done = subprocess.run([TORVIK, "--set=AspectRate=1", "--set=Count=24", "--mate-bore", "5", "-o", out],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "torvik: warning: --mate-bore does nothing here: it acts only with --mate\n")
        self.assertTrue(os.path.exists(out))
        os.remove(out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
