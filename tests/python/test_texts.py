# SPDX-License-Identifier: MIT
"""What the package tells a user, and the module's numbers, against the command line's
and the module's own: one implementation, in the hosts' library, for every host."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from support import HOST_PATH, MODULE_PATH, REPO

import torvik

# Every key, so that the command line's module starts from the same settings.
FULL = dict(aspect_rate=1, type=torvik.SPUR_DISC, count=24, depth=20.0, crystal=False, big_hole=True)
KEYS = dict(aspect_rate="AspectRate", type="Type", count="Count", depth="Depth", crystal="Crystal",
            big_hole="BigHole")


def host_surface_line(settings):
    """The line `torvik --info -o FILE` prints about the surface ("torvik: [warning: ]..."),
    without its prefix, or "" when it prints none."""
    folder = tempfile.mkdtemp(prefix="torvik-texts-")
    try:
        arguments = [f"--set={KEYS[k]}={int(v) if isinstance(v, bool) else v}" for k, v in settings.items()]
        done = subprocess.run([HOST_PATH, "--module", MODULE_PATH, *arguments, "--info", "-o",
                               os.path.join(folder, "wheel.stl")], capture_output=True, text=True)
    finally:
        shutil.rmtree(folder)
    lines = re.findall(r"^torvik: (?:warning: )?(the (?:surface|wheel) is (?:empty|open).*)$", done.stderr,
                       re.MULTILINE)
    return lines[0] if lines else ""


class SurfaceAdviceTest(unittest.TestCase):
    def setUp(self):
        self.module = torvik.Module(MODULE_PATH)

    def test_the_advice_is_the_command_lines(self):
        cases = [
            # Empty: no teeth, a Count whose 4 x Count wraps, a Type without a profile.
            (dict(count=0), "the surface is empty: Count 0 makes no teeth"),
            (dict(count=-5, crystal=True), "Count -5 makes no teeth"),
            (dict(count=536870912), "wrap to -2147483648 rows per turn"),
            (dict(type=9), "Type 9 is no profile"),
            # Open: more teeth than the rows hold, roots on the axis, two teeth.
            (dict(count=40), "Count 40 is more teeth than the 129-row grid closes"),
            (dict(aspect_rate=0, count=24, crystal=True), "AspectRate=1 and Crystal=0, or at most 8 teeth"),
            (dict(depth=126.0078125), "puts the tooth roots on the axis"),
            (dict(type=torvik.SPUR_RING, count=2, big_hole=False), "BigHole=1, or at least 3 teeth"),
            (dict(type=torvik.TOOTHED_WIRE, count=40, depth=130.5), "Count 40 is more teeth"),
            # Closed: nothing to say.
            (dict(), ""),
            (dict(type=torvik.HELICAL_RING, count=2), ""),
            (dict(type=torvik.TOOTHED_WIRE, depth=130.5), ""),
        ]
        for settings, words in cases:
            with self.subTest(settings=settings):
                full = {**FULL, **settings}
                mesh = torvik.grid_to_mesh(self.module.build(**full))
                advice = torvik.surface_advice(settings, mesh)
                self.assertEqual(advice, host_surface_line(full))
                self.assertIn(words, advice)
                self.assertEqual(advice == "", mesh.triangle_count > 0 and torvik.measure(mesh).closed)
                # Measures at hand give the same words.
                if mesh.triangle_count:
                    self.assertEqual(torvik.surface_advice(settings, mesh, torvik.measure(mesh)), advice)

    def test_the_settings_are_checked_as_build_checks_them(self):
        cases = [
            (dict(count=2**31), ValueError, "count must lie between"),
            (dict(count="8"), TypeError, "count must be an int"),
            (dict(depth=float("nan")), ValueError, "depth must be a finite number"),
            (dict(teeth=8), TypeError, "no setting 'teeth'"),
        ]
        for settings, error, words in cases:
            with self.subTest(settings=settings):
                with self.assertRaisesRegex(error, re.escape(words)):
                    torvik.surface_advice(settings, torvik.Mesh())


class ModuleNumbersTest(unittest.TestCase):
    def test_the_geometry_is_the_contract_headers_and_the_modules(self):
        folder = tempfile.mkdtemp(prefix="torvik-geometry-")
        self.addCleanup(shutil.rmtree, folder)
        names = ["OUTER_RADIUS", "BOTTOM_Z", "TOP_Z", "DEPTH_UNITS", "AXIS_DEPTH"]
        source = os.path.join(folder, "geometry.c")
        with open(source, "w") as f:
            f.write('#include <stdio.h>\n#include "torvik/torvik_plugin.h"\nint main(void) {\n')
            for name in names:
                f.write(f'  printf("%a\\n", (double)(TORVIK_{name}));\n')
            f.write("  return 0;\n}\n")
        program = os.path.join(folder, "geometry")
        subprocess.run(["cc", "-std=c11", "-I", os.path.join(REPO, "include"), "-o", program, source], check=True)
        printed = subprocess.run([program], capture_output=True, text=True, check=True).stdout.split()
        geometry = torvik.module_geometry()
        self.assertEqual([geometry.outer_radius, geometry.bottom_z, geometry.top_z, geometry.depth_units,
                          geometry.axis_depth], [float.fromhex(value) for value in printed])
        self.assertEqual(torvik.TIP_RADIUS, geometry.outer_radius)
        # The module's own grid: the tips at the outer radius, the faces at their heights,
        # and from the axis Depth on the roots on the axis.
        module = torvik.Module(MODULE_PATH)
        points = module.build(count=8, depth=20.0).points
        self.assertEqual(max(x for x, _y, _z in points), geometry.outer_radius)
        self.assertEqual((min(z for *_xy, z in points), max(z for *_xy, z in points)),
                         (geometry.bottom_z, geometry.top_z))
        row = module.build(count=8, depth=geometry.axis_depth).rows()[0]
        self.assertEqual(min(abs(x) for x, _y, _z in row), 0.0)


class GridShapeTest(unittest.TestCase):
    """The package's grid rules and type names, the hosts' library's, against the
    module's own grids and the names a user has always read."""

    def test_the_rows_and_the_closing_teeth_are_the_modules(self):
        module = torvik.Module(MODULE_PATH)
        for aspect_rate, rows in ((1, 129), (0, 65), (-7, 65)):
            for crystal, teeth in ((False, 32 if rows == 129 else 16), (True, 16 if rows == 129 else 8)):
                self.assertEqual(torvik.row_count(aspect_rate), rows)
                self.assertEqual(torvik.most_closing_teeth(aspect_rate, crystal), teeth)
                # The module's grid has those rows, closes up to that many teeth and no
                # further.
                for count in (3, teeth - 1, teeth, teeth + 1, 33):
                    with self.subTest(aspect_rate=aspect_rate, crystal=crystal, count=count):
                        grid = module.build(aspect_rate=aspect_rate, count=count, depth=20.0, crystal=crystal)
                        self.assertEqual(grid.header.row_count, torvik.row_count(aspect_rate))
                        closed = torvik.measure(torvik.grid_to_mesh(grid)).closed
                        self.assertEqual(closed, count <= torvik.most_closing_teeth(aspect_rate, crystal))

    def test_the_rules_take_the_settings_build_takes(self):
        for call in (lambda: torvik.row_count(2**31), lambda: torvik.most_closing_teeth(1, 2)):
            with self.assertRaises((TypeError, ValueError)):
                call()
        self.assertEqual(torvik.most_closing_teeth(1, 1), 16)

    def test_the_type_names_are_the_ones_users_read(self):
        self.assertEqual(torvik.TYPES, (
            ("SPUR_DISC", 0, "Spur disc"),
            ("HELICAL_DISC", 1, "Helical disc"),
            ("HERRINGBONE_DISC", 2, "Herringbone disc"),
            ("SPUR_RING", 3, "Spur ring"),
            ("HELICAL_RING", 4, "Helical ring"),
            ("HERRINGBONE_RING", 5, "Herringbone ring"),
            ("TOOTHED_BAND", 6, "Toothed band"),
            ("TOOTHED_WIRE", 7, "Toothed wire"),
        ))
        self.assertEqual([torvik.type_name(value) for value in (0, 7, 8, -1)],
                         ["Spur disc", "Toothed wire", "Type 8", "Type -1"])


if __name__ == "__main__":
    unittest.main()
