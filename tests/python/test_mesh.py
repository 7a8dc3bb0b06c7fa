# SPDX-License-Identifier: MIT
"""The package's mesh against the command-line host's, shape for shape."""

import ctypes
import errno
import glob
import math
import os
import re
import resource
import shutil
import struct
import subprocess
import tempfile
import unittest
import warnings
from unittest import mock

from support import HOST_PATH, MODULE_PATH, REPO

import torvik

# The gallery's shapes (scripts/make-gallery.sh), then shapes that stress welding,
# slivers and orientation: both grids, faceted, negative and huge depths, open
# wheels, a Type without a profile, a negative Type.
SHAPES = [dict(AspectRate=1, Count=16, Type=t) for t in range(8)]
SHAPES[3]["BigHole"] = 0
SHAPES[4]["BigHole"] = 1
SHAPES[5]["BigHole"] = 1
SHAPES += [
    dict(AspectRate=0, Type=t, Count=c, Crystal=k, BigHole=b)
    for t in range(8) for c, k, b in ((16, 0, 1), (8, 1, 0), (3, 0, 0))
]
SHAPES += [
    dict(AspectRate=1, Type=3, Count=32, Crystal=0, BigHole=0),
    dict(AspectRate=1, Type=5, Count=16, Crystal=1, BigHole=1),
    dict(AspectRate=1, Type=1, Count=24, Depth=126.0078125),
    dict(AspectRate=1, Type=4, Count=24, Depth=-5),
    dict(AspectRate=1, Type=7, Count=40),
    dict(AspectRate=0, Type=2, Count=17),
    dict(AspectRate=1, Type=0, Count=0),
    dict(AspectRate=1, Type=9, Count=16),
    dict(AspectRate=1, Type=-2, Count=16),
    dict(AspectRate=1, Type=6, Count=2),
]


def read_ply(path):
    """Vertices (float32 as read) and triangles of the host's binary PLY."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode("ascii")
    vertices = int(re.search(r"element vertex (\d+)", header).group(1))
    faces = int(re.search(r"element face (\d+)", header).group(1))
    coordinates = struct.unpack_from(f"<{3 * vertices}f", data, end)
    at = end + 12 * vertices
    triangles = []
    for _ in range(faces):
        count, a, b, c = struct.unpack_from("<Biii", data, at)
        assert count == 3
        triangles.append((a, b, c))
        at += 13
    return [coordinates[k : k + 3] for k in range(0, len(coordinates), 3)], triangles


def as_float32(vertices):
    packed = struct.pack(f"<{3 * len(vertices)}f", *(c for v in vertices for c in v))
    values = struct.unpack(f"<{3 * len(vertices)}f", packed)
    return [values[k : k + 3] for k in range(0, len(values), 3)]


class MeshAgainstHostTest(unittest.TestCase):
    def setUp(self):
        self.module = torvik.Module(MODULE_PATH)
        self.folder = tempfile.mkdtemp(prefix="torvik-mesh-")
        self.addCleanup(shutil.rmtree, self.folder)

    def host_mesh(self, arguments):
        # A tip radius of the module's own 0.9921875 makes the host's scale exactly 1.
        ply = os.path.join(self.folder, "shape.ply")
        subprocess.run([HOST_PATH, "--module", MODULE_PATH, *arguments, "--scale", "0.9921875", "-o", ply],
                       check=True, capture_output=True)
        return read_ply(ply)

    def check_same(self, grid, arguments):
        mesh = torvik.grid_to_mesh(grid)
        if not mesh.triangles:
            # The host writes no file for a surface without a triangle; it says why.
            ply = os.path.join(self.folder, "empty.ply")
            done = subprocess.run([HOST_PATH, "--module", MODULE_PATH, *arguments, "-o", ply],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertIn("empty", done.stderr)
            self.assertFalse(os.path.exists(ply))
            return mesh
        vertices, triangles = self.host_mesh(arguments)
        self.assertEqual(len(mesh.vertices), len(vertices))
        self.assertEqual(mesh.triangles, triangles)
        self.assertEqual(as_float32(mesh.vertices), vertices)
        return mesh

    def test_same_mesh_as_the_host_for_every_shape(self):
        for shape in SHAPES:
            with self.subTest(shape=shape):
                settings = {"Depth": 20, "Crystal": 0, "BigHole": 0, **shape}
                grid = self.module.build(
                    aspect_rate=settings["AspectRate"], type=settings["Type"], count=settings["Count"],
                    depth=settings["Depth"], crystal=bool(settings["Crystal"]), big_hole=bool(settings["BigHole"]))
                self.check_same(grid, [f"--set={key}={value}" for key, value in settings.items()])

    def test_same_mesh_as_the_host_for_every_example_file(self):
        examples = sorted(glob.glob(os.path.join(REPO, "examples", "**", "*.ini"), recursive=True))
        if not examples:
            self.skipTest("no examples/ folder in this tree")
        for path in examples:
            with self.subTest(example=os.path.relpath(path, REPO)):
                # A fresh host process starts with BigHole 0; so must the module here.
                self.module.build(big_hole=False)
                self.check_same(self.module.build_from_file(path), [path])

    def test_measures_match_the_host_info(self):
        for shape in (SHAPES[4], SHAPES[7], dict(AspectRate=1, Type=7, Count=40)):
            with self.subTest(shape=shape):
                arguments = [f"--set={key}={value}" for key, value in shape.items()]
                info = subprocess.run([HOST_PATH, "--module", MODULE_PATH, *arguments, "--info",
                                       "--scale", "0.9921875"], check=True, capture_output=True, text=True).stdout
                grid = self.module.build(aspect_rate=shape["AspectRate"], type=shape["Type"],
                                         count=shape["Count"], big_hole=bool(shape.get("BigHole", 0)))
                m = torvik.measure(torvik.grid_to_mesh(grid))
                self.assertIn(f"volume    {m.volume:.3f} mm^3", info)
                self.assertIn(f"area      {m.area:.3f} mm^2", info)
                if m.closed:
                    self.assertIn(f"closed (Euler characteristic {m.euler_characteristic})", info)
                else:
                    self.assertIn(f"open ({m.boundary_edges} boundary edges", info)


FORMATS = ("stl", "obj", "ply", "glb", "3mf")


class WriteTest(unittest.TestCase):
    """torvik.write against `torvik -o`: the same bytes, and no file where torvik writes none."""

    def setUp(self):
        self.module = torvik.Module(MODULE_PATH)
        self.folder = tempfile.mkdtemp(prefix="torvik-write-")
        self.addCleanup(shutil.rmtree, self.folder)

    def test_every_format_has_the_command_lines_bytes(self):
        shapes = [dict(AspectRate=1, Type=4, Count=32), dict(AspectRate=0, Type=2, Count=12, Crystal=1),
                  dict(AspectRate=1, Type=7, Count=40)]  # the last is open
        for shape in shapes:
            settings = {"Depth": 20, "Crystal": 0, "BigHole": 0, **shape}
            grid = self.module.build(aspect_rate=settings["AspectRate"], type=settings["Type"],
                                     count=settings["Count"], depth=settings["Depth"],
                                     crystal=bool(settings["Crystal"]), big_hole=False)
            mesh = torvik.grid_to_mesh(grid)
            for scale, up in ((50.0, "z"), (12.5, "y")):
                host = os.path.join(self.folder, "host")
                os.makedirs(host, exist_ok=True)
                outputs = [os.path.join(host, f"wheel.{f}") for f in FORMATS]
                subprocess.run([HOST_PATH, "--module", MODULE_PATH, *(f"--set={k}={v}" for k, v in settings.items()),
                                "--scale", str(scale), "--up", up, *(a for o in outputs for a in ("-o", o))],
                               check=True, capture_output=True)
                for file_format, expected in zip(FORMATS, outputs):
                    with self.subTest(shape=shape, scale=scale, up=up, format=file_format):
                        mine = os.path.join(self.folder, f"mine.{file_format.upper()}")
                        torvik.write(mesh, mine, scale=scale, up=up)
                        with open(expected, "rb") as a, open(mine, "rb") as b:
                            self.assertEqual(a.read(), b.read())
                        self.assertEqual(torvik.file_bytes(grid, mine, scale, up), torvik.file_bytes(mesh, mine, scale, up))
            self.assertEqual(sorted(os.listdir(self.folder)), ["host"] + sorted(f"mine.{f.upper()}" for f in FORMATS))

    def test_outlines_have_the_command_lines_bytes(self):
        # A spur ring (the part), a twisted disc, the wire (no flat top) and a faceted
        # band on the other grid; from the module's buffer and from a grid of points.
        shapes = [dict(AspectRate=1, Type=3, Count=24, BigHole=0), dict(AspectRate=1, Type=2, Count=16),
                  dict(AspectRate=1, Type=7, Count=32), dict(AspectRate=0, Type=6, Count=8, Crystal=1)]
        for shape in shapes:
            settings = {"Depth": 20, "Crystal": 0, "BigHole": 0, **shape}
            grid = self.module.build(aspect_rate=settings["AspectRate"], type=settings["Type"],
                                     count=settings["Count"], depth=settings["Depth"],
                                     crystal=bool(settings["Crystal"]), big_hole=bool(settings["BigHole"]))
            points = torvik.Grid(grid.header, grid.points)
            for scale, annotate, kerf in ((50.0, False, 0), (12.5, True, 0), (50.0, True, 0.15)):
                host = os.path.join(self.folder, "host")
                os.makedirs(host, exist_ok=True)
                outputs = [os.path.join(host, f"wheel.{f}") for f in ("svg", "dxf")]
                subprocess.run([HOST_PATH, "--module", MODULE_PATH, *(f"--set={k}={v}" for k, v in settings.items()),
                                "--scale", str(scale), *(["--annotate"] if annotate else []),
                                *(["--kerf", str(kerf)] if kerf else []),
                                *(a for o in outputs for a in ("-o", o))], check=True, capture_output=True)
                for expected in outputs:
                    with self.subTest(shape=shape, scale=scale, annotate=annotate, kerf=kerf,
                                      file=os.path.basename(expected)):
                        mine = os.path.join(self.folder, "mine" + os.path.splitext(expected)[1].upper())
                        torvik.write(grid, mine, scale=scale, annotate=annotate, kerf=kerf)
                        with open(expected, "rb") as a, open(mine, "rb") as b:
                            self.assertEqual(a.read(), b.read())
                        self.assertEqual(torvik.file_bytes(points, mine, scale, annotate=annotate, kerf=kerf),
                                         torvik.file_bytes(grid, mine, scale, annotate=annotate, kerf=kerf))
                        os.remove(mine)

    def test_a_face_width_has_the_command_lines_bytes(self):
        cases = [  # settings, scale, width, up
            (dict(AspectRate=1, Type=4, Count=24, BigHole=1), 50.0, 20.0, "z"),
            (dict(AspectRate=0, Type=2, Count=12), 12.5, 40.0, "y"),
            (dict(AspectRate=1, Type=0, Count=16), 30.0, 0.75, "z"),
            # The band: its square section becomes the width along the axis.
            (dict(AspectRate=1, Type=6, Count=16), 30.0, 10.0, "z"),
            (dict(AspectRate=0, Type=6, Count=12), 12.5, 3.0, "y"),
        ]
        for shape, scale, width, up in cases:
            settings = {"Depth": 20, "Crystal": 0, "BigHole": 0, **shape}
            mesh = torvik.grid_to_mesh(self.module.build(
                aspect_rate=settings["AspectRate"], type=settings["Type"], count=settings["Count"],
                depth=settings["Depth"], crystal=False, big_hole=bool(settings["BigHole"])))
            host = os.path.join(self.folder, "host")
            os.makedirs(host, exist_ok=True)
            outputs = [os.path.join(host, f"wheel.{f}") for f in FORMATS]
            subprocess.run([HOST_PATH, "--module", MODULE_PATH, *(f"--set={k}={v}" for k, v in settings.items()),
                            "--scale", str(scale), "--width", str(width), "--up", up,
                            *(a for o in outputs for a in ("-o", o))], check=True, capture_output=True)
            for file_format, expected in zip(FORMATS, outputs):
                with self.subTest(shape=shape, width=width, format=file_format):
                    mine = os.path.join(self.folder, f"mine.{file_format}")
                    torvik.write(mesh, mine, scale=scale, up=up, width=width)
                    with open(expected, "rb") as a, open(mine, "rb") as b:
                        self.assertEqual(a.read(), b.read())
            # The faces lie `width` apart; the tips stay at the scale.
            z = torvik.positions(mesh, scale, width=width)[2::3]
            self.assertAlmostEqual(max(z) - min(z), width, delta=width * 1e-6)
            self.assertEqual(torvik.positions(mesh, scale, width=None), torvik.positions(mesh, scale))

    def test_the_wire_takes_no_width_as_the_command_line_refuses(self):
        done = subprocess.run([HOST_PATH, "--module", MODULE_PATH, "--set=Type=7", "--set=Count=32", "--width", "30",
                               "-o", os.path.join(self.folder, "w.stl")], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        reason = done.stderr.strip().removeprefix("torvik: ")
        self.assertIn("round", reason)
        grid = self.module.build(type=7, count=32)
        mesh = torvik.grid_to_mesh(grid)
        for source, name in ((grid, "w.stl"), (mesh, "w.ply"), (grid, "w.svg")):
            with self.subTest(name=name, source=type(source).__name__):
                with self.assertRaises(ValueError) as raised, warnings.catch_warnings():
                    warnings.simplefilter("ignore")  # a width does nothing to an outline
                    torvik.write(source, os.path.join(self.folder, name), width=30)
                self.assertEqual(str(raised.exception), reason)
                self.assertEqual(os.listdir(self.folder), [])
        with self.assertRaises(ValueError) as raised:
            torvik.positions(mesh, 50.0, width=30)
        self.assertEqual(str(raised.exception), reason)
        # Without a width the wire is written as torvik writes it.
        self.assertEqual(torvik.positions(mesh, 50.0, width=None), torvik.positions(mesh, 50.0))

    def test_what_cannot_be_written_raises_and_leaves_no_file(self):
        grid = self.module.build(count=24)
        empty = self.module.build(count=0)
        half = self.module.build(aspect_rate=0, count=24)  # 24 teeth in 65 rows: part of a turn
        cases = [
            (grid, "wheel.png", {}, ValueError, "unknown output format for"),
            (grid, "wheel", {}, ValueError, "unknown output format for"),
            (grid, ".stl", {}, ValueError, "unknown output format for"),
            (empty, "empty.stl", {}, ValueError, "the surface is empty"),
            (grid, "wheel.obj", dict(scale=0), ValueError, "positive number of millimetres"),
            (grid, "wheel.obj", dict(scale=-2.5), ValueError, "positive number of millimetres"),
            (grid, "wheel.obj", dict(scale=float("nan")), ValueError, "positive number of millimetres"),
            (grid, "wheel.obj", dict(scale=float("inf")), ValueError, "positive number of millimetres"),
            (grid, "wheel.obj", dict(scale=True), TypeError, "number of millimetres"),
            (grid, "wheel.obj", dict(scale="5"), TypeError, "number of millimetres"),
            (grid, "wheel.obj", dict(scale=1e39), ValueError, "float range"),
            (grid, "wheel.ply", dict(up="x"), ValueError, "up must be 'z' or 'y'"),
            (grid, "wheel.stl", dict(width=0), ValueError, "width must be a positive number of millimetres"),
            (grid, "wheel.stl", dict(width=-3), ValueError, "width must be a positive number of millimetres"),
            (grid, "wheel.stl", dict(width=float("nan")), ValueError, "width must be a positive number"),
            (grid, "wheel.stl", dict(width=True), TypeError, "width must be a number of millimetres or None"),
            (grid, "wheel.stl", dict(width="20"), TypeError, "width must be a number of millimetres or None"),
            (grid, "wheel.stl", dict(width=1e39), ValueError, "float range"),
            (grid, "wheel.ply", dict(up="Z"), ValueError, "up must be 'z' or 'y'"),
            (torvik.Grid(grid.header, [(math.nan, 0.0, 0.0)] * len(grid.points)), "nan.stl", {}, ValueError,
             "infinite or NaN"),
            (grid, "wheel.dwg", {}, ValueError, "use .stl, .obj, .ply, .glb, .3mf, .svg or .dxf"),
            (torvik.grid_to_mesh(grid), "wheel.svg", {}, TypeError, "pass the Grid"),
            (half, "half.svg", {}, ValueError, "the outline is open"),
            (half, "half.dxf", {}, ValueError, "the outline is open"),
            (empty, "empty.dxf", {}, ValueError, "the surface is empty"),
            (torvik.Grid(grid.header, [(0.0, math.inf, 0.0)] * len(grid.points)), "inf.svg", {}, ValueError,
             "infinite or NaN"),
            (grid, "wheel.svg", dict(scale=0), ValueError, "positive number of millimetres"),
            (grid, "wheel.dxf", dict(scale=1e39), ValueError, "float range"),
            (grid, "wheel.svg", dict(annotate=1), TypeError, "annotate must be a bool"),
            (grid, "wheel.stl", dict(scale=1e-44), ValueError, "too small for a file's floats to keep the solid"),
            (grid, "wheel.glb", dict(width=1e-308), ValueError, "too small for a file's floats to keep the solid"),
            (grid, "wheel\0.stl", {}, ValueError, "a file name cannot hold a NUL character"),
            (grid, "wheel.svg", dict(kerf=-0.1), ValueError, "kerf must be a number of millimetres, 0 or more"),
            (grid, "wheel.svg", dict(kerf=math.nan), ValueError, "kerf must be a finite number"),
            (grid, "wheel.svg", dict(kerf=math.inf), ValueError, "kerf must be a finite number"),
            (grid, "wheel.svg", dict(kerf="0.15"), TypeError, "kerf must be a number of millimetres"),
            (grid, "wheel.dxf", dict(kerf=8), ValueError,
             "the kerf of 8 mm closes a gap between the teeth"),
        ]
        for source, name, options, error, words in cases:
            with self.subTest(name=name, options=options):
                with self.assertRaisesRegex(error, re.escape(words)):
                    torvik.write(source, os.path.join(self.folder, name), **options)
                self.assertEqual(os.listdir(self.folder), [])
        with self.assertRaises(FileNotFoundError):
            torvik.write(grid, os.path.join(self.folder, "no-folder", "wheel.stl"))
        self.assertEqual(os.listdir(self.folder), [])

    def test_a_write_that_fails_midway_leaves_nothing_behind(self):
        mesh = torvik.grid_to_mesh(self.module.build(count=24))
        # A target that is a directory: the bytes are written, the rename fails.
        target = os.path.join(self.folder, "wheel.stl")
        os.mkdir(target)
        with self.assertRaises(IsADirectoryError):
            torvik.write(mesh, target)
        self.assertEqual(os.listdir(self.folder), ["wheel.stl"])
        self.assertEqual(os.listdir(target), [])
        os.rmdir(target)
        # The file size limit reached halfway through the bytes (Python ignores SIGXFSZ,
        # so the write fails with EFBIG, as on a full disk): nothing is left.
        data_size = len(torvik.file_bytes(mesh, "wheel.ply"))
        soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (data_size // 2, hard))
        try:
            with self.assertRaises(OSError) as raised:
                torvik.write(mesh, os.path.join(self.folder, "wheel.ply"))
        finally:
            resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
        self.assertEqual(raised.exception.errno, errno.EFBIG)
        self.assertEqual(os.listdir(self.folder), [])

    def test_the_path_is_checked_first_and_named_in_every_error(self):
        grid = self.module.build(count=16)
        # A path of bytes is a path like any other.
        torvik.write(grid, os.fsencode(os.path.join(self.folder, "bytes.stl")))
        self.assertEqual(os.listdir(self.folder), ["bytes.stl"])
        os.remove(os.path.join(self.folder, "bytes.stl"))
        missing = os.path.join(self.folder, "no-folder", "wheel.stl")
        with self.assertRaises(FileNotFoundError) as caught:
            torvik.write(grid, missing)
        self.assertEqual(caught.exception.filename, missing)
        self.assertIn(f"no folder {os.path.dirname(missing)}", str(caught.exception))
        target = os.path.join(self.folder, "wheel.ply")
        os.mkdir(target)
        with self.assertRaises(IsADirectoryError) as caught:
            torvik.write(grid, target)
        self.assertEqual((caught.exception.filename, caught.exception.filename2), (target, None))
        os.rmdir(target)

        # A full disk, as the system reports it without a name: the caller's path is named.
        full = OSError(errno.ENOSPC, "No space left on device")
        with mock.patch.object(torvik._native, "write_file", side_effect=full), \
                self.assertRaises(OSError) as caught:
            torvik.write(grid, target)
        self.assertEqual((caught.exception.errno, caught.exception.filename), (errno.ENOSPC, target))
        self.assertEqual(str(caught.exception), f"[Errno 28] No space left on device: {target!r}")
        self.assertEqual(os.listdir(self.folder), [])

    def test_keywords_that_do_nothing_are_warned_of_once_in_the_command_lines_words(self):
        grid = self.module.build(count=16)
        cases = [
            ("wheel.stl", dict(annotate=True), ["annotate does nothing here: it acts only with an .svg or .dxf output"]),
            ("wheel.svg", dict(annotate=True), []),
            ("wheel.glb", dict(up="y"),
             ["up does nothing here: it acts only with an .stl, .obj or .ply output or --info"]),
            ("wheel.3mf", dict(up="z"), []),
            ("wheel.dxf", dict(width=12.0, up="y"),
             ["up does nothing here: it acts only with an .stl, .obj or .ply output or --info",
              "width does nothing here: it acts only with an .stl, .obj, .ply, .glb or .3mf output, "
              "--preview or --info"]),
            ("wheel.obj", dict(width=12.0, up="y"), []),
        ]
        for name, options, texts in cases:
            for call in (torvik.write, torvik.file_bytes):
                with self.subTest(name=name, options=options, call=call.__name__):
                    with warnings.catch_warnings(record=True) as caught:
                        warnings.simplefilter("always")
                        call(grid, os.path.join(self.folder, name), **options)
                    self.assertEqual([str(w.message) for w in caught], texts)
                    # Each points at the caller's line, not at the package.
                    self.assertEqual({w.filename for w in caught}, {__file__} if texts else set())
        self.assertEqual(sorted(os.listdir(self.folder)), sorted({name for name, _, _ in cases}))

    def test_no_comment_breaks_a_file_for_another_reader(self):
        assimp = shutil.which("assimp")
        if assimp is None:
            self.skipTest("assimp is not installed")
        mesh = torvik.grid_to_mesh(self.module.build(count=16))
        library = torvik._native.mesh_library()
        for name, code in (("wheel.ply", 2), ("wheel.obj", 1)):
            with self.subTest(name=name):
                made = ctypes.POINTER(torvik._native.MeshFile)()
                self.assertEqual(library.TorvikMeshFileBytes(
                    torvik._native.array_address(mesh.coordinates), mesh.vertex_count,
                    torvik._native.array_address(mesh.indices), mesh.triangle_count, code, 50.0, 0,
                    b"Torvik\nend_header\nf 1 2 999999", ctypes.byref(made)), 0)
                path = os.path.join(self.folder, name)
                with open(path, "wb") as out:
                    out.write(ctypes.string_at(made.contents.bytes, made.contents.size))
                library.TorvikFreeMeshFile(made)
                report = subprocess.run([assimp, "info", path], capture_output=True, text=True, check=False)
                self.assertEqual(report.returncode, 0, report.stdout + report.stderr)
                self.assertRegex(report.stdout, rf"(?m)^Faces: +{mesh.triangle_count}$")

    def test_positions_are_the_floats_a_file_carries(self):
        mesh = torvik.grid_to_mesh(self.module.build(type=torvik.HELICAL_RING, count=16))
        scale = 0.05 / torvik.TIP_RADIUS
        z_up = torvik.positions(mesh, 0.05)
        self.assertEqual(z_up.typecode, "f")
        self.assertEqual(list(z_up), as_float32_flat([c * scale for c in mesh.coordinates]))
        y_up = torvik.positions(mesh, 0.05, up="y")
        self.assertEqual(list(y_up[0::3]), list(z_up[0::3]))
        self.assertEqual(list(y_up[1::3]), list(z_up[2::3]))
        self.assertEqual(list(y_up[2::3]), [-y + 0.0 for y in z_up[1::3]])
        self.assertEqual(len(torvik.positions(torvik.Mesh(), 1.0)), 0)


def as_float32_flat(values):
    return list(struct.unpack(f"<{len(values)}f", struct.pack(f"<{len(values)}f", *values)))


if __name__ == "__main__":
    unittest.main()
