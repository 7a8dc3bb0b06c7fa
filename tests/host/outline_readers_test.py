#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""torvik's outlines as laser and CAD programs read them, through readers that share
no code with it: ezdxf (its recovering loader and its audit) for the DXF; for the SVG
xmllint (well-formed, the paths' data), Inkscape (each element's size and place in
millimetres) and librsvg (the page's size, and a picture that is not blank). For the
spur wheels and the band the outline is the part: its area (outer loop less the inner
one) times the part's height is the volume `torvik --info` gives the mesh.

usage: /usr/bin/python3 outline_readers_test.py TORVIK WORK_DIRECTORY
(Debian's Python, for python3-ezdxf; inkscape, librsvg2-bin and libxml2-utils installed)
"""

import math
import os
import re
import shutil
import struct
import subprocess
import sys
import unittest
import zlib

import ezdxf
from ezdxf import bbox, recover

TORVIK, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
TIP_RADIUS = 0.9921875  # the module's, in its own unit
FACE_HEIGHT = 1.9921875  # a wheel's, from the bottom face to the top
BAND_HEIGHT = 20 / 127  # the band's square section
PX_PER_MM = 96 / 25.4  # Inkscape's user unit
STROKE = 0.01  # the hairline, in millimetres: Inkscape's boxes include it


def torvik(name, settings, scale=50, extra=()):
    """Runs torvik in a folder of its own with --info and -o NAME.svg -o NAME.dxf; returns
    the paths, --info's volume and x, y bounds, and standard error."""
    folder = os.path.join(WORK, name)
    os.makedirs(folder)
    svg, dxf = os.path.join(folder, name + ".svg"), os.path.join(folder, name + ".dxf")
    sets = [f"--set={key}={value}" for key, value in settings.items()]
    done = subprocess.run([TORVIK, *sets, "--scale", str(scale), "--info", "-o", svg, "-o", dxf, *extra],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"torvik {' '.join(sets)}: {done.stderr}")
    volume = float(re.search(r"^volume +(\S+) mm\^3", done.stdout, re.M).group(1))
    box = re.search(r"^bounds +x (\S+) \.\. (\S+), y (\S+) \.\. (\S+),", done.stdout, re.M)
    return dict(svg=svg, dxf=dxf, volume=volume, bounds=tuple(float(v) for v in box.groups()),
                stdout=done.stdout, stderr=done.stderr, scale=scale)


def inside(point, loop):
    """Whether the point lies inside the polygon (a ray to +x crosses it an odd number of times)."""
    x, y = point
    crossings = 0
    for (x0, y0), (x1, y1) in zip(loop, loop[1:] + loop[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            crossings += 1
    return crossings % 2 == 1


def signed_area(loop):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(loop, loop[1:] + loop[:1])) / 2


def read_dxf(path):
    """The document as ezdxf's recovering loader reads it, after its audit."""
    doc, auditor = recover.readfile(path)
    audit = doc.audit()
    return doc, [str(e.message) for e in auditor.errors + audit.errors]


def dxf_loops(doc):
    """Every LWPOLYLINE of the model space: (layer, closed, [(x, y)...])."""
    return [(e.dxf.layer, e.closed, [(x, y) for x, y in e.get_points("xy")])
            for e in doc.modelspace().query("LWPOLYLINE")]


def xpath(path, expression):
    done = subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else ""


def svg_loops(path):
    """Each part's path of the outline group, by id, as xmllint reads it: its loops, each
    a list of (x, y) on the page, from its top left corner, Y down."""
    ids = re.findall(r'id="([^"]*)"', xpath(path, "//*[@id='outline']/*[local-name()='path']/@id"))
    loops = {}
    for name in ids:
        d = re.search(r'd="([^"]*)"', xpath(path, f"//*[@id='{name}']/@d")).group(1)
        assert d.startswith("M") and d.endswith("Z"), d[:20]
        assert xpath(path, f"string(//*[@id='{name}']/@fill-rule)") == "evenodd"
        loops[name] = []
        for subpath in d.split("M")[1:]:
            assert subpath.rstrip().endswith("Z"), subpath[-20:]
            numbers = [float(v) for v in re.findall(r"-?[0-9.]+", subpath)]
            loops[name].append(list(zip(numbers[0::2], numbers[1::2])))
    return loops


def on_page(loop, left, top):
    """A drawing's loop (millimetres, Y up) where an SVG page from (left, top) has it."""
    return [(x - left, top - y) for x, y in loop]


def inkscape_boxes(path):
    """{id: (x, y, width, height)} in millimetres from the page's top left corner, as
    `inkscape --query-all` measures each element (stroke included)."""
    home = os.path.join(WORK, "inkscape-home")
    environment = {**os.environ, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                   "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_DATA_HOME": os.path.join(home, "data")}
    environment.pop("DISPLAY", None)
    done = subprocess.run(["inkscape", "--query-all", path], capture_output=True, text=True, env=environment,
                          timeout=120)
    boxes = {}
    for line in done.stdout.splitlines():
        fields = line.split(",")
        if len(fields) == 5:
            boxes[fields[0]] = tuple(float(v) / PX_PER_MM for v in fields[1:])
    return boxes


# librsvg's pictures: at 5 pixels a millimetre for the page's size, at 25 for what is
# drawn, where the 0.01 mm hairline covers a quarter of a pixel (at 5, less than
# librsvg draws at all, as on a screen: laser programs take the lines, not pixels).
SIZE_PIXELS_PER_MM = 5
PIXELS_PER_MM = 25


def rsvg_png(path, pixels_per_mm):
    dpi = str(pixels_per_mm * 25.4)
    data = subprocess.run(["rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi, path], capture_output=True,
                          check=True).stdout
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return data


def rsvg_size(path):
    """The picture's width and height in pixels at SIZE_PIXELS_PER_MM."""
    return struct.unpack(">II", rsvg_png(path, SIZE_PIXELS_PER_MM)[16:24])


def rsvg_picture(path):
    """librsvg's picture of the page at PIXELS_PER_MM: (width, height, alpha) with
    alpha[row][column]."""
    data = rsvg_png(path, PIXELS_PER_MM)
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), header  # 8-bit RGBA, not interlaced
    raw = zlib.decompress(b"".join(chunks))
    stride = 4 * width
    previous = bytearray(stride)
    alpha = []
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                nearest = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
                line[i] = (line[i] + nearest) & 255
        alpha.append(line[3::4])
        previous = line
    return width, height, alpha


def inked_near(alpha, column, row, reach=2):
    return any(alpha[r][c] > 0 for r in range(row - reach, row + reach + 1)
               for c in range(column - reach, column + reach + 1))


def page_size(path):
    """The page's width and height in millimetres, as the root's attributes give them."""
    width = xpath(path, "string(/*/@width)")
    height = xpath(path, "string(/*/@height)")
    assert width.endswith("mm") and height.endswith("mm"), (width, height)
    return float(width[:-2]), float(height[:-2])


class OutlineTest(unittest.TestCase):
    def assert_dxf_is_sound(self, run, layers):
        doc, problems = read_dxf(run["dxf"])
        self.assertEqual(problems, [])
        self.assertEqual(doc.dxfversion, "AC1015")
        self.assertEqual(doc.header.get("$INSUNITS"), 4)
        self.assertEqual(doc.units, ezdxf.units.MM)
        self.assertEqual(doc.header.get("$MEASUREMENT"), 1)
        loops = dxf_loops(doc)
        self.assertEqual([layer for layer, _, _ in loops], layers)
        for layer in layers:
            self.assertIn(layer, doc.layers)
        self.assertTrue(all(closed for _, closed, _ in loops), "a loop is not closed")
        # The outline seen along the axis reaches as far in x and y as the mesh does.
        box = bbox.extents(doc.modelspace().query("LWPOLYLINE[layer=='OUTER' | layer=='INNER']"))
        xlo, xhi, ylo, yhi = run["bounds"]
        for got, want in zip((box.extmin.x, box.extmax.x, box.extmin.y, box.extmax.y), (xlo, xhi, ylo, yhi)):
            self.assertAlmostEqual(got, want, delta=0.0006)
        return doc, [points for _, _, points in loops]

    def assert_volume(self, run, loops, height, expected=None):
        expected = run["volume"] if expected is None else expected
        area = sum(signed_area(loop) for loop in loops)
        self.assertGreater(signed_area(loops[0]), 0, "the outer loop runs clockwise")
        volume = area * height * run["scale"] / TIP_RADIUS
        self.assertAlmostEqual(volume, expected, delta=max(0.002, 2e-8 * expected))


class SpurOutlineTest(OutlineTest):
    """A spur wheel's outline is the part, whichever grid, bore, faceting and scale."""

    SHAPES = [
        ("spur-disc", dict(AspectRate=1, Type=0, Count=16), 50),
        ("spur-ring-faceted-bore", dict(AspectRate=1, Type=3, Count=24, BigHole=0), 50),
        ("spur-ring-round-bore-wide-grid", dict(AspectRate=0, Type=3, Count=12, BigHole=1, Depth=33.5), 12.5),
        ("spur-disc-faceted-odd-count", dict(AspectRate=1, Type=0, Count=13, Crystal=1), 80),
    ]

    def test_every_reader_finds_the_part(self):
        for name, settings, scale in self.SHAPES:
            with self.subTest(name):
                run = torvik(name, settings, scale)
                self.assertEqual(run["stderr"], "")
                ring = settings["Type"] == 3
                doc, loops = self.assert_dxf_is_sound(run, ["OUTER", "INNER"] if ring else ["OUTER"])
                self.assert_volume(run, loops, FACE_HEIGHT)

                # The SVG holds the same loops, in one path, on a page from 0 with the
                # wheel's axis at its centre.
                self.assertEqual(subprocess.run(["xmllint", "--noout", run["svg"]]).returncode, 0)
                width, height = page_size(run["svg"])
                self.assertEqual(width, height)
                half = width / 2
                self.assertEqual(xpath(run["svg"], "string(/*/@viewBox)"), f"0 0 {width:g} {height:g}")
                paths = svg_loops(run["svg"])
                self.assertEqual(list(paths), ["part"])
                self.assertEqual(len(paths["part"]), len(loops))
                for svg_loop, dxf_loop in zip(paths["part"], loops):
                    self.assertEqual(len(svg_loop), len(dxf_loop))
                    expected = on_page(dxf_loop, -half, half)
                    self.assertLess(max(math.dist(a, b) for a, b in zip(svg_loop, expected)), 1e-9)
                xlo, xhi, ylo, yhi = run["bounds"]
                self.assertGreaterEqual(half - max(xhi, yhi, -xlo, -ylo), 1)
                boxes = inkscape_boxes(run["svg"])
                x, y, w, h = boxes["part"]
                self.assertAlmostEqual(x, half + xlo - STROKE / 2, delta=0.002)
                self.assertAlmostEqual(y, half - yhi - STROKE / 2, delta=0.002)  # Y up, not mirrored
                self.assertAlmostEqual(w, xhi - xlo + STROKE, delta=0.002)
                self.assertAlmostEqual(h, yhi - ylo + STROKE, delta=0.002)

                columns, rows = rsvg_size(run["svg"])
                self.assertLessEqual(abs(columns - width * SIZE_PIXELS_PER_MM), 1)
                self.assertLessEqual(abs(rows - height * SIZE_PIXELS_PER_MM), 1)
                if width > 40:
                    continue  # a picture of the small page is enough, and quicker
                columns, rows, alpha = rsvg_picture(run["svg"])
                self.assertGreater(sum(1 for line in alpha for a in line if a > 0), 2 * (columns + rows))
                centre = columns // 2
                tip = round(centre + xhi * PIXELS_PER_MM)
                self.assertTrue(inked_near(alpha, tip, centre), "no line at the tip")
                self.assertFalse(inked_near(alpha, centre, centre), "a line at the axis")


class SectionOutlineTest(OutlineTest):
    """The twisted wheels' top face, the band's and the wire's edges: written, with the
    warning of what a flat cut of them is."""

    SHAPES = [
        (1, "only a section of that wheel"), (2, "only a section of that wheel"),
        (4, "only a section of that wheel"), (5, "only a section of that wheel"),
        (6, "as thick as the band's section, 7.94 mm"), (7, "only its silhouette"),
    ]

    def test_each_is_written_with_its_warning(self):
        for kind, warning in self.SHAPES:
            with self.subTest(type=kind):
                run = torvik(f"type-{kind}", dict(AspectRate=1, Type=kind, Count=16, BigHole=1))
                self.assertRegex(run["stderr"], f"^torvik: warning: the outline is .*{re.escape(warning)}\n$")
                _, loops = self.assert_dxf_is_sound(run, ["OUTER"] if kind < 3 else ["OUTER", "INNER"])
                if kind == 6:
                    # The band's section is a square on the tooth outline: a prism.
                    self.assert_volume(run, loops, BAND_HEIGHT)


class SeenFromTheTopTest(OutlineTest):
    """A cut part seen from the top is the wheel seen from +Z, not its mirror image. One
    tooth of depth 100: a kite with its two tips at +X and +Y."""

    def test_the_tips_lie_right_and_up(self):
        run = torvik("kite", dict(AspectRate=1, Type=0, Count=1, Depth=100), scale=10)
        _, loops = self.assert_dxf_is_sound(run, ["OUTER"])
        self.assertEqual(max(loops[0], key=lambda p: p[1]), (0.0, 10.0))
        width, _ = page_size(run["svg"])
        half = width / 2
        root = (TIP_RADIUS - 100 / 127) * 10 / TIP_RADIUS
        x, y, _, _ = inkscape_boxes(run["svg"])["part"]
        self.assertAlmostEqual(y, half - 10 - STROKE / 2, delta=0.002)  # the tip at +Y is up
        self.assertAlmostEqual(x, half - root - STROKE / 2, delta=0.002)  # the root at -X is near
        _, _, alpha = rsvg_picture(run["svg"])
        centre = round(half * PIXELS_PER_MM)
        reach = 10 * PIXELS_PER_MM
        self.assertTrue(inked_near(alpha, centre, centre - reach))  # the tip 10 mm up the page
        self.assertFalse(inked_near(alpha, centre, centre + reach))  # nothing 10 mm down
        self.assertTrue(inked_near(alpha, centre + reach, centre))  # the tip at +X on the right


class AnnotationTest(OutlineTest):
    """--annotate adds a group and a layer of their own, which leave the loops alone."""

    def test_the_notes_are_apart_from_the_loops(self):
        settings = dict(AspectRate=1, Type=3, Count=24, BigHole=1)
        plain = torvik("plain-ring", settings)
        run = torvik("annotated-ring", settings, extra=["--annotate"])
        root = 2 * (TIP_RADIUS - 20 / 127) * 50 / TIP_RADIUS
        notes = ["tip diameter 100 mm", f"root diameter {root:.2f} mm", f"bore diameter {0.7 * root:.2f} mm",
                 "24 teeth"]

        texts = re.findall(r">([^<]*)</text>", xpath(run["svg"], "//*[@id='annotations']/*[local-name()='text']"))
        self.assertEqual(texts, notes)
        self.assertEqual(xpath(run["svg"], "count(//*[local-name()='text'])"), "4")
        self.assertEqual(xpath(plain["svg"], "count(//*[@id='annotations'])"), "0")
        self.assertEqual(svg_loops(run["svg"]), svg_loops(plain["svg"]))
        boxes = inkscape_boxes(run["svg"])
        self.assertIn("centre-mark", boxes)
        texts = [box for name, box in boxes.items() if name.startswith("text")]  # Inkscape names them
        self.assertEqual(len(texts), 4)
        self.assertGreater(min(y for _, y, _, _ in texts), sum(boxes["part"][1::2]), "notes over the wheel")
        self.assertGreater(page_size(run["svg"])[1], page_size(plain["svg"])[1])

        doc, problems = read_dxf(run["dxf"])
        self.assertEqual(problems, [])
        annotations = doc.modelspace().query("*[layer=='ANNOTATIONS']")
        self.assertEqual([e.dxf.text for e in annotations.query("TEXT")], notes)
        self.assertEqual(len(annotations.query("LINE")), 2)
        self.assertEqual(dxf_loops(doc), dxf_loops(read_dxf(plain["dxf"])[0]))
        self.assertNotIn("ANNOTATIONS", read_dxf(plain["dxf"])[0].layers)


class PairOutlineTest(OutlineTest):
    """With --mate both wheels' outlines, in one drawing: the mate where it meshes, or
    beside the wheel with a gap (--mate-layout print), so that a pair cuts from one sheet."""

    def test_both_wheels_stand_where_the_pair_puts_them(self):
        for layout in ("meshed", "print"):
            with self.subTest(layout):
                run = torvik(f"pair-{layout}", dict(AspectRate=1, Type=3, Count=24, BigHole=1),
                             extra=["--mate", "12", "--mate-layout", layout])
                mate_tip = float(re.search(r"^mate .*tip radius (\S+) mm", run["stdout"], re.M).group(1))
                mate_volume = float(re.search(r"^matemesh .*volume (\S+) mm\^3", run["stdout"], re.M).group(1))
                distance = float(re.search(r"^centre +(\S+) mm", run["stdout"], re.M).group(1))
                _, loops = self.assert_dxf_is_sound(run, ["OUTER", "INNER", "MATE-OUTER", "MATE-INNER"])
                first, mate = loops[:2], loops[2:]
                self.assert_volume(run, first, FACE_HEIGHT)
                self.assert_volume(run, mate, FACE_HEIGHT, expected=mate_volume)  # the same face width

                centre = distance if layout == "meshed" else 50 * 1.1 + mate_tip
                self.assertAlmostEqual(max(math.dist(p, (centre, 0)) for p in mate[0]), mate_tip, delta=0.0006)
                if layout == "meshed":
                    # Teeth between teeth: neither part's outline enters the other.
                    self.assertFalse(any(inside(p, first[0]) for p in mate[0]))
                    self.assertFalse(any(inside(p, mate[0]) for p in first[0]))
                    self.assertTrue(any(math.hypot(*p) < 50 for p in mate[0]), "the mate's teeth reach no gap")
                else:
                    self.assertGreaterEqual(min(x for x, _ in mate[0]) - max(x for x, _ in first[0]), 5 - 1e-6)

                boxes = inkscape_boxes(run["svg"])
                mate_x = [x for x, _ in mate[0]]
                self.assertAlmostEqual(boxes["mate"][2], max(mate_x) - min(mate_x) + STROKE, delta=0.002)
                # The page begins at the first wheel's square, 51 mm left of its axis.
                self.assertAlmostEqual(boxes["mate"][0], 51 + min(mate_x) - STROKE / 2, delta=0.002)
                width, _ = page_size(run["svg"])
                self.assertGreaterEqual(width - 51, centre + mate_tip)
                columns, rows = rsvg_size(run["svg"])
                self.assertLessEqual(abs(columns - width * SIZE_PIXELS_PER_MM), 1)


class DocumentedOutlineTest(unittest.TestCase):
    """The outlines docs/cli.md shows (docs/outlines/, made by scripts/make-gallery.sh) are what torvik
    writes today."""

    def test_the_files_in_docs_are_torviks(self):
        repo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        folder = os.path.join(WORK, "docs")
        os.makedirs(folder)
        ring = os.path.join(repo, "examples", "type-3-spur-ring.ini")
        for name, extra in (("spur-ring", ["-o", "spur-ring.dxf"]), ("spur-ring-annotated", ["--annotate"]),
                            ("spur-ring-pair", ["--mate", "12", "--mate-layout", "print"]),
                            ("spur-ring-kerf", ["--kerf", "0.15", "--annotate"])):
            subprocess.run([TORVIK, ring, "--strict", "-o", name + ".svg", *extra], cwd=folder, check=True,
                           capture_output=True)
        for name in ("spur-ring.svg", "spur-ring.dxf", "spur-ring-annotated.svg", "spur-ring-pair.svg",
                     "spur-ring-kerf.svg"):
            with self.subTest(name), open(os.path.join(folder, name), "rb") as made, \
                    open(os.path.join(repo, "docs", "outlines", name), "rb") as kept:
                self.assertEqual(made.read(), kept.read(), "run scripts/make-gallery.sh")


if __name__ == "__main__":
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    unittest.main(argv=sys.argv[:1], verbosity=2)
