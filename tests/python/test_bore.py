# SPDX-License-Identifier: MIT
"""The package's shaft bores against the command line's: the bytes of `torvik --bore`
for each kind of bore through each disc, its refusals' reasons, and a bored pair's file
as `torvik --mate --bore --mate-bore` writes it."""

import os
import shutil
import subprocess
import tempfile
import unittest

from support import HOST_PATH, MODULE_PATH
from test_mate import host_arguments
from test_mesh import as_float32, read_ply

import torvik

BORES = ["5", "5:flat=4.5", "hex:5.5", "8:key=2x1"]


def torvik_run(folder, settings, *arguments):
    keys = dict(aspect_rate="AspectRate", type="Type", count="Count", big_hole="BigHole")
    sets = [f"--set={keys[k]}={v}" for k, v in settings.items()]
    return subprocess.run([HOST_PATH, "--module", MODULE_PATH, *sets, *arguments], cwd=folder,
                          capture_output=True, text=True)


class Bores(unittest.TestCase):
    def setUp(self):
        self.module = torvik.Module(MODULE_PATH)
        self.folder = tempfile.mkdtemp(prefix="torvik-bore-")
        self.addCleanup(shutil.rmtree, self.folder)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_each_bore_s_files_are_the_command_line_s(self):
        for disc in (torvik.SPUR_DISC, torvik.HELICAL_DISC, torvik.HERRINGBONE_DISC):
            settings = dict(aspect_rate=1, type=disc, count=24)
            for bore in BORES:
                with self.subTest(type=disc, bore=bore):
                    grid = self.module.build(**settings, bore=bore)
                    names = ["w.stl", "w.obj", "w.3mf", "w.svg", "w.dxf"]
                    done = torvik_run(self.folder, settings, "--scale", "20", "--width", "8", "--bore", bore,
                                      *[f"--output=host-{name}" for name in names])
                    self.assertEqual(done.returncode, 0, done.stderr)
                    for name in names:
                        self.assertEqual(torvik.file_bytes(grid, name, 20, width=8), self.read("host-" + name), name)
                    # The bore given to write, or kept by the grid, is the same bore.
                    plain = self.module.build(**settings)
                    self.assertEqual(torvik.file_bytes(plain, "w.stl", 20, width=8, bore=bore),
                                     self.read("host-w.stl"))
                    self.assertEqual(torvik.grid_to_mesh(grid, scale=20),
                                     torvik.bored_mesh(plain, bore, 20 / torvik.TIP_RADIUS))

    def test_a_bored_outline_with_a_kerf_is_the_command_line_s(self):
        rows = [  # Type, bore, kerf, scale, annotate
            (torvik.SPUR_DISC, "5", 0.15, "20", False),
            (torvik.HELICAL_DISC, "hex:5.5", 0.2, "20", True),
            (torvik.SPUR_DISC, "8:key=2x1", 0.3, "35", False),
        ]
        for disc, bore, kerf, scale, annotate in rows:
            with self.subTest(type=disc, bore=bore, kerf=kerf):
                settings = dict(aspect_rate=1, type=disc, count=24)
                grid = self.module.build(**settings, bore=bore)
                done = torvik_run(self.folder, settings, "--scale", scale, "--bore", bore, "--kerf", str(kerf),
                                  *(["--annotate"] if annotate else []), "-o", "host-w.svg", "-o", "host-w.dxf")
                self.assertEqual(done.returncode, 0, done.stderr)
                for name in ("w.svg", "w.dxf"):
                    mine = torvik.file_bytes(grid, name, float(scale), kerf=kerf, annotate=annotate)
                    self.assertEqual(mine, self.read("host-" + name), name)
                    self.assertNotEqual(mine, torvik.file_bytes(grid, name, float(scale), annotate=annotate))
        # A kerf that closes the bore: torvik's reason, and no file.
        settings = dict(aspect_rate=1, type=0, count=24)
        done = torvik_run(self.folder, settings, "--bore", "3", "--kerf", "3.5", "-o", "w.svg")
        self.assertEqual(done.returncode, 1)
        reason = done.stderr.strip().split(": ", 1)[1]
        with self.assertRaises(ValueError) as raised:
            torvik.file_bytes(self.module.build(**settings, bore="3"), "w.svg", kerf=3.5)
        self.assertEqual(str(raised.exception), f"no file w.svg: {reason}")

    def test_a_bore_the_command_line_refuses_raises_its_reason(self):
        rows = [
            (dict(aspect_rate=1, type=0, count=24), "90"),
            (dict(aspect_rate=1, type=0, count=24), "5:flat=6"),
            (dict(aspect_rate=1, type=0, count=24), "8:key=9x1"),
            (dict(aspect_rate=1, type=0, count=24), "-5"),
            (dict(aspect_rate=1, type=0, count=24), "inf"),
            (dict(aspect_rate=1, type=0, count=24), "5 mm"),
            (dict(aspect_rate=0, type=0, count=32), "5"),  # half a wheel
            (dict(aspect_rate=1, type=4, count=24, big_hole=0), "5"),
            (dict(aspect_rate=1, type=7, count=24), "5"),
        ]
        for settings, bore in rows:
            with self.subTest(settings=settings, bore=bore):
                done = torvik_run(self.folder, settings, "--bore", bore, "-o", "w.stl")
                self.assertEqual(done.returncode, 1)
                reason = done.stderr.strip().split(": ", 2)[2]
                grid = self.module.build(**settings, bore=bore)
                for name in ("w.stl", "w.svg"):
                    with self.assertRaises(ValueError) as raised:
                        torvik.file_bytes(grid, name)
                    self.assertEqual(str(raised.exception), f"bore {bore}: {reason}")
        with self.assertRaises(TypeError):
            self.module.build(bore=5)
        with self.assertRaises(TypeError):
            torvik.file_bytes(torvik.grid_to_mesh(self.module.build()), "w.stl", bore="5")

    def test_a_bored_pair_is_the_one_the_command_line_writes(self):
        settings = dict(aspect_rate=1, type=torvik.HELICAL_DISC, count=24)
        pair = self.module.mate(settings, 12, scale=20.0, width=8.0, bore="5", mate_bore="8:key=2x1")
        ply = os.path.join(self.folder, "pair.ply")
        subprocess.run(host_arguments(settings, 12, 20.0, 8.0) + ["--bore", "5", "--mate-bore", "8:key=2x1",
                                                                  "-o", ply], check=True, capture_output=True)
        vertices, triangles = read_ply(ply)
        first, mate = pair.first_placed(), pair.placed()
        self.assertEqual(vertices, as_float32(first.vertices) + as_float32(mate.vertices))
        n = first.vertex_count
        self.assertEqual(triangles, first.triangles + [(a + n, b + n, c + n) for a, b, c in mate.triangles])
        with self.assertRaises(ValueError) as raised:
            self.module.mate(settings, 12, scale=20.0, width=8.0, mate_bore="40")
        self.assertTrue(str(raised.exception).startswith("mate_bore 40: the bore reaches"), raised.exception)


if __name__ == "__main__":
    unittest.main()
