# SPDX-License-Identifier: MIT
"""The packaged add-on in a real Blender: installed from its zip, every shape added
through the operator, compared with the command-line host, redone, disabled; a mate
added beside a wheel, compared with the host's, turned with it by its driver.

Run inside Blender (tests/blender/run.sh does):
    blender -b --factory-startup --python-exit-code 1 --python test_addon.py -- ZIP TORVIK VERSION
"""

import ctypes
import math
from array import array
import os
import re
import subprocess
import sys
import unittest

import addon_utils
import bmesh
import bpy
from mathutils.bvhtree import BVHTree

ZIP, HOST, VERSION = sys.argv[sys.argv.index("--") + 1 :]
ADDON = "torvik_blender"
TYPES = [
    ("SPUR_DISC", 0, "Spur disc"),
    ("HELICAL_DISC", 1, "Helical disc"),
    ("HERRINGBONE_DISC", 2, "Herringbone disc"),
    ("SPUR_RING", 3, "Spur ring"),
    ("HELICAL_RING", 4, "Helical ring"),
    ("HERRINGBONE_RING", 5, "Herringbone ring"),
    ("TOOTHED_BAND", 6, "Toothed band"),
    ("TOOTHED_WIRE", 7, "Toothed wire"),
]
TYPE_VALUES = {identifier: value for identifier, value, _name in TYPES}
# Aspect Rate and a tooth count that the grid closes, with and without Crystal.
GRIDS = [(1, 24, False), (0, 12, False), (1, 16, True), (0, 8, True)]


def host_counts(aspect_rate, type_value, count, depth, crystal, big_hole):
    """Vertices, triangles and closed-or-open as `torvik --info` reports them."""
    settings = dict(AspectRate=aspect_rate, Type=type_value, Count=count, Depth=depth,
                    Crystal=int(crystal), BigHole=int(big_hole))
    arguments = [HOST, "--info"] + [f"--set={key}={value}" for key, value in settings.items()]
    # The host sends Depth as written, which a module in a comma locale would not read.
    point_locale = dict(os.environ, LC_ALL="C.UTF-8")
    # An empty surface exits 1 (nothing to write), after printing what it can.
    done = subprocess.run(arguments, capture_output=True, text=True, env=point_locale)
    if done.returncode not in (0, 1):
        raise RuntimeError(f"torvik --info failed: {done.stderr}")
    info = done.stdout
    match = re.search(r"^mesh +(\d+) vertices, (\d+) triangles, (closed|open)", info, re.MULTILINE)
    return int(match.group(1)), int(match.group(2)), match.group(3) == "closed"


def host_advice(properties):
    """What `torvik --info` says of the surface of the shape these properties add: why
    it is empty or open and what would close it (without "torvik: " and "warning: ")."""
    settings = {**DEFAULTS, **properties}
    keys = dict(AspectRate=settings["aspect_rate"], Type=TYPE_VALUES[settings["type"]], Count=settings["count"],
                Depth=settings["depth"], Crystal=int(settings["crystal"]), BigHole=int(settings["big_hole"]))
    done = subprocess.run([HOST, "--info"] + [f"--set={key}={value}" for key, value in keys.items()],
                          capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    [advice] = re.findall(r"^torvik: (?:warning: )?(the (?:surface|wheel) is (?:empty|open).*)$", done.stderr,
                          re.MULTILINE)
    return advice


def split_normals_show(mesh):
    """Whether smooth shading with the add-on's auto-smooth angle gives some corner a
    normal other than its face's, by Blender's own split normals on a copy."""
    probe = mesh.copy()
    try:
        probe.polygons.foreach_set("use_smooth", [True] * len(probe.polygons))
        probe.use_auto_smooth = True
        probe.auto_smooth_angle = math.radians(30)
        probe.calc_normals_split()
        for polygon in probe.polygons:
            for loop in polygon.loop_indices:
                if (probe.loops[loop].normal - polygon.normal).length > 1e-4:
                    return True
        return False
    finally:
        bpy.data.meshes.remove(probe)


def edge_face_counts(mesh):
    uses = {}
    for polygon in mesh.polygons:
        for key in polygon.edge_keys:
            uses[key] = uses.get(key, 0) + 1
    return uses


# What a mesh is made of, as foreach_get reads it: collection, attribute, numbers per item.
MESH_ARRAYS = [
    ("vertices", "co", 3),
    ("edges", "vertices", 2),
    ("loops", "vertex_index", 1),
    ("loops", "edge_index", 1),
    ("polygons", "loop_start", 1),
    ("polygons", "loop_total", 1),
]


def mesh_array(mesh, collection, attribute, width):
    items = getattr(mesh, collection)
    values = array("f" if attribute == "co" else "I", [0]) * (len(items) * width)
    items.foreach_get(attribute, values)
    return values


def signed_volume(mesh):
    shape = bmesh.new()
    shape.from_mesh(mesh)
    volume = shape.calc_volume(signed=True)
    shape.free()
    return volume


DEFAULTS = dict(type="SPUR_DISC", aspect_rate=1, count=24, depth=20.0, crystal=False, big_hole=True,
                tip_radius=0.05, width=0.0, bore="")


def add(**properties):
    """Runs the operator as the Add menu does: registered, with an undo step.

    Every property is given: an operator otherwise starts from its last values.
    """
    result = bpy.ops.mesh.torvik_add("EXEC_DEFAULT", True, **{**DEFAULTS, **properties})
    assert result == {"FINISHED"}, result
    return bpy.context.view_layer.objects.active


def add_reporting(**properties):
    """Runs the operator and returns what it reported, as Blender prints reports headless."""
    return reporting(add, **properties)


def add_failing(**properties):
    """Runs the operator, which must report an error and add nothing; returns its reports.

    An error report makes bpy.ops raise RuntimeError with the report's text.
    """
    def run(**given):
        try:
            result = bpy.ops.mesh.torvik_add("EXEC_DEFAULT", True, **{**DEFAULTS, **given})
        except RuntimeError as error:
            text = str(error).strip()
            assert text.startswith("Error: "), text
            return text[len("Error: "):]
        raise AssertionError(f"the operator gave {result} and no error")

    return reporting(run, **properties)


def reporting(function, **properties):
    """`function(**properties)`'s result and the reports Blender printed meanwhile."""
    libc = ctypes.CDLL(None)
    saved = os.dup(1), os.dup(2)
    # Blender prints a report through Python's own buffered streams as well as C's, so
    # both are flushed on either side of the capture, whatever PYTHONUNBUFFERED says.
    with open(os.path.join(bpy.app.tempdir or "/tmp", "torvik-reports.txt"), "w+b") as capture:
        sys.stdout.flush()
        sys.stderr.flush()
        libc.fflush(None)
        os.dup2(capture.fileno(), 1)
        os.dup2(capture.fileno(), 2)
        try:
            result = function(**properties)
        finally:
            sys.stdout.flush()
            sys.stderr.flush()
            libc.fflush(None)
            os.dup2(saved[0], 1)
            os.dup2(saved[1], 2)
            os.close(saved[0])
            os.close(saved[1])
        capture.seek(0)
        text = capture.read().decode("utf-8", "replace")
    return result, re.findall(r"^(Warning|Error|Info): (.*)$", text, re.MULTILINE)


def torvik_menu_entries(menu="VIEW3D_MT_mesh_add"):
    draw_functions = getattr(getattr(bpy.types, menu).draw, "_draw_funcs", [])
    return [f for f in draw_functions if getattr(f, "__module__", "").startswith(ADDON)]


MATE_MENUS = ("VIEW3D_MT_object", "VIEW3D_MT_object_context_menu")


def host_mate(properties, count, fit=()):
    """What `torvik --info --mate COUNT` reports of the mate of the wheel these
    properties add, at the tip radius and face width in millimetres (a scene unit a
    metre), with `fit` its further options: its vertices and triangles, the centre
    distance in mm, or the reason there is none."""
    settings = {**DEFAULTS, **properties}
    arguments = [HOST, "--info", "--mate", str(count), "--scale", repr(settings["tip_radius"] * 1000), *fit]
    if settings["width"]:
        arguments += ["--width", repr(settings["width"] * 1000)]
    keys = dict(AspectRate=settings["aspect_rate"], Type=TYPE_VALUES[settings["type"]], Count=settings["count"],
                Depth=settings["depth"], Crystal=int(settings["crystal"]), BigHole=int(settings["big_hole"]))
    arguments += [f"--set={key}={value}" for key, value in keys.items()]
    done = subprocess.run(arguments, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    if done.returncode != 0:
        [reason] = re.findall(r"^torvik: (no mate: .*)$", done.stderr, re.MULTILINE)
        return reason
    mesh = re.search(r"^matemesh +(\d+) vertices, (\d+) triangles, closed", done.stdout, re.MULTILINE)
    centre = re.search(r"^centre +([0-9.]+) mm", done.stdout, re.MULTILINE)
    return int(mesh.group(1)), int(mesh.group(2)), float(centre.group(1))


def add_mate(count, bore="", **fit):
    """Runs the mate operator on the active wheel as the menu does, with the mate's
    shaft bore and fit; returns the mate."""
    before = set(bpy.data.objects)
    result = bpy.ops.mesh.torvik_add_mate("EXEC_DEFAULT", True, count=count, bore=bore, **fit)
    assert result == {"FINISHED"}, result
    [mate] = set(bpy.data.objects) - before
    return mate


def add_mate_failing(count, bore="", **fit):
    """Runs the mate operator, which must report an error; returns the error's text."""
    try:
        result = bpy.ops.mesh.torvik_add_mate("EXEC_DEFAULT", True, count=count, bore=bore, **fit)
    except RuntimeError as error:
        text = str(error).strip()
        assert text.startswith("Error: "), text
        return text[len("Error: "):]
    raise AssertionError(f"the mate operator gave {result} and no error")


def world_tree(obj, depsgraph):
    """A BVH tree of the object's evaluated mesh where it stands in the world."""
    evaluated = obj.evaluated_get(depsgraph)
    matrix = evaluated.matrix_world
    mesh = evaluated.to_mesh()
    try:
        vertices = [matrix @ v.co for v in mesh.vertices]
        polygons = [tuple(p.vertices) for p in mesh.polygons]
    finally:
        evaluated.to_mesh_clear()
    return BVHTree.FromPolygons(vertices, polygons)


def mates():
    return [o for o in bpy.data.objects if "torvik_mate_count" in o]


class AddonTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        bpy.ops.preferences.addon_install(filepath=ZIP, overwrite=True)
        bpy.ops.preferences.addon_enable(module=ADDON)
        bpy.ops.ed.undo_push(message="before the tests")  # starts the undo system in background mode
        bpy.context.scene.cursor.location = (1.0, -2.0, 0.5)

    def setUp(self):
        for obj in list(bpy.data.objects):
            bpy.data.objects.remove(obj)
        bpy.ops.ed.undo_push(message="empty scene")  # what an undo goes back to

    def test_01_installed_and_in_the_add_menu(self):
        self.assertEqual(addon_utils.check(ADDON), (True, True))
        module = sys.modules[ADDON]
        self.assertEqual(".".join(map(str, module.bl_info["version"])), VERSION)
        [entry] = torvik_menu_entries()
        drawn = []

        class Layout:
            def operator(self, idname, **options):
                drawn.append((idname, options.get("text")))

        class Menu:
            layout = Layout()

        entry(Menu(), bpy.context)
        self.assertEqual(drawn, [("mesh.torvik_add", "Torvik Wheel")])
        for menu in MATE_MENUS:
            drawn.clear()
            [mate_entry] = torvik_menu_entries(menu)
            mate_entry(Menu(), bpy.context)
            self.assertEqual(drawn, [("mesh.torvik_add_mate", "Add Torvik Mate")], menu)
        self.assertEqual(bpy.types.MESH_OT_torvik_add_mate.bl_options, {"REGISTER", "UNDO"})
        self.assertEqual(bpy.ops.mesh.torvik_add_mate.get_rna_type().properties["count"].default, 16)
        operator = bpy.types.MESH_OT_torvik_add
        self.assertEqual(operator.bl_options, {"REGISTER", "UNDO"})
        rna = bpy.ops.mesh.torvik_add.get_rna_type()
        self.assertEqual([item.identifier for item in rna.properties["type"].enum_items],
                         [identifier for identifier, _, _ in TYPES])
        defaults = {name: rna.properties[name].default for name in
                    ("aspect_rate", "count", "depth", "crystal", "big_hole", "tip_radius", "width")}
        self.assertEqual(defaults["aspect_rate"], 1)
        self.assertEqual(defaults["count"], 24)
        self.assertAlmostEqual(defaults["depth"], 20.0)
        self.assertEqual((defaults["crystal"], defaults["big_hole"]), (False, True))
        self.assertAlmostEqual(defaults["tip_radius"], 0.05)
        self.assertEqual(defaults["width"], 0.0)  # the module's proportions
        # The grids' rows and closing teeth in the descriptions are the hosts' library's,
        # in the words users have read.
        self.assertEqual(rna.properties["count"].description,
                         "Number of teeth. The wheel closes with 3 to 32 teeth at Aspect Rate 1 and 3 to 16 "
                         "otherwise, half as many with Crystal; more teeth give an open part of a wheel")
        self.assertEqual(rna.properties["aspect_rate"].description,
                         "Grid shape. 1: 129 rows around the wheel by 9 columns across the profile, closes with "
                         "up to 32 teeth. Any other value: 65 rows by 17 columns, closes with up to 16 teeth")
        self.assertEqual([item.name for item in rna.properties["type"].enum_items],
                         [name for _, _, name in TYPES])

    def test_02_every_type_in_both_grids_matches_the_host(self):
        smoothed_kinds = set()
        self.addCleanup(lambda: self.assertEqual(smoothed_kinds, {True, False}))
        for identifier, value, name in TYPES:
            for aspect_rate, count, crystal in GRIDS:
                for big_hole in ((True, False) if 3 <= value <= 5 else (True,)):
                    with self.subTest(type=identifier, aspect_rate=aspect_rate, count=count,
                                      crystal=crystal, big_hole=big_hole):
                        obj = add(type=identifier, aspect_rate=aspect_rate, count=count, depth=17.5,
                                  crystal=crystal, big_hole=big_hole, tip_radius=0.08)
                        mesh = obj.data
                        vertices, triangles, closed = host_counts(aspect_rate, value, count, 17.5, crystal, big_hole)
                        self.assertTrue(closed)
                        self.assertEqual((len(mesh.vertices), len(mesh.polygons)), (vertices, triangles))
                        self.assertTrue(all(len(p.vertices) == 3 for p in mesh.polygons))
                        uses = edge_face_counts(mesh)
                        self.assertEqual(set(uses.values()), {2})
                        self.assertEqual(len(uses), len(mesh.edges))
                        self.assertGreater(signed_volume(mesh), 0)

                        self.assertTrue(obj.name.startswith(name))
                        self.assertEqual(tuple(obj.location), (1.0, -2.0, 0.5))
                        tip = max(math.hypot(v.co.x, v.co.y) for v in mesh.vertices)
                        self.assertAlmostEqual(tip, 0.08, delta=1e-6)
                        # Smooth where Blender's own split normals show it, flat where
                        # they would be the faces' normals anyway.
                        smooth = not crystal and split_normals_show(mesh)
                        self.assertEqual({p.use_smooth for p in mesh.polygons}, {smooth})
                        self.assertEqual(mesh.use_auto_smooth, smooth)
                        smoothed_kinds.add(smooth)
                        self.assertEqual(obj["torvik_type"], identifier)
                        self.assertEqual((obj["torvik_aspect_rate"], obj["torvik_count"]), (aspect_rate, count))
                        self.assertEqual((bool(obj["torvik_crystal"]), bool(obj["torvik_big_hole"])),
                                         (crystal, big_hole))
                        self.assertAlmostEqual(obj["torvik_depth"], 17.5)
                        bpy.data.objects.remove(obj)

    def test_03_depth_reaches_the_module(self):
        # A spur disc's vertices on the positive X axis are its tip and root radii; the
        # root lies at 0.9921875 - Depth / 127 module units (torvik_plugin.h's outer
        # radius and depth unit), scaled to the tip radius.
        for depth in (10.25, 40.5, 0.0):
            with self.subTest(depth=depth):
                obj = add(type="SPUR_DISC", count=16, depth=depth, tip_radius=1.0)
                on_axis = [v.co.x for v in obj.data.vertices if v.co.y == 0 and v.co.x > 0]
                self.assertAlmostEqual(min(on_axis), (0.9921875 - depth / 127) / 0.9921875, delta=1e-6)
                self.assertAlmostEqual(max(on_axis), 1.0, delta=1e-6)

    def test_04_open_results_are_made_and_explained(self):
        # The warning is the command line's, word for word.
        cases = [
            # properties, words the warning must hold
            (dict(aspect_rate=1, count=40), ["Count 40 is more teeth than the 129-row grid closes", "at most 32 teeth"]),
            (dict(aspect_rate=0, count=24), ["Count 24 needs the 129-row grid", "AspectRate=1, or at most 16 teeth"]),
            (dict(aspect_rate=1, count=24, crystal=True), ["with Crystal", "Crystal=0, or at most 16 teeth"]),
            (dict(count=16, depth=126.5), ["Depth 126.5 puts the tooth roots on the axis", "below 126.0078125"]),
            (dict(type="SPUR_RING", big_hole=False, count=2), ["with 2 teeth", "BigHole=1, or at least 3 teeth"]),
            (dict(type="HELICAL_DISC", aspect_rate=0, count=2), ["with 2 teeth", "at least 3 teeth"]),
        ]
        for properties, words in cases:
            with self.subTest(**properties):
                obj, reports = add_reporting(**properties)
                self.assertEqual(len(reports), 1, reports)
                [(kind, message)] = reports
                self.assertEqual(kind, "Warning")
                self.assertEqual(message, host_advice(properties))
                for word in words:
                    self.assertIn(word, message)
                settings = {**DEFAULTS, **properties}
                vertices, triangles, closed = host_counts(
                    settings["aspect_rate"], TYPE_VALUES[settings["type"]], settings["count"], settings["depth"],
                    settings["crystal"], settings["big_hole"])
                self.assertFalse(closed)
                self.assertEqual((len(obj.data.vertices), len(obj.data.polygons)), (vertices, triangles))

    def test_05_empty_results_add_nothing_and_say_why(self):
        # Settings whose grid gives no faces (the host counts 0 triangles): no object,
        # no mesh, and an error report that names the cause.
        cases = [
            # properties, words the error must hold
            (dict(aspect_rate=1, count=0), ["the surface is empty", "Count 0 makes no teeth",
                                            "Count must be 1 or more"]),
            (dict(aspect_rate=0, count=0, crystal=True, type="TOOTHED_WIRE"), ["Count 0 makes no teeth"]),
            (dict(aspect_rate=1, count=536870912),
             ["Count 536870912", "wrap to -2147483648 rows per turn", "at most 32 teeth close the wheel"]),
            (dict(aspect_rate=0, count=1073741824), ["wrap to 0 rows per turn", "at most 16 teeth close"]),
            (dict(aspect_rate=1, count=2147483647, crystal=True, type="HELICAL_RING"),
             ["wrap to -4 rows per turn", "at most 16 teeth close"]),
        ]
        for properties, words in cases:
            with self.subTest(**properties):
                settings = {**DEFAULTS, **properties}
                _vertices, triangles, _closed = host_counts(
                    settings["aspect_rate"], TYPE_VALUES[settings["type"]], settings["count"], settings["depth"],
                    settings["crystal"], settings["big_hole"])
                self.assertEqual(triangles, 0)
                meshes = len(bpy.data.meshes)
                error, reports = add_failing(**properties)
                self.assertEqual(reports, [("Error", error)])
                self.assertEqual(error, host_advice(properties))
                for word in words:
                    self.assertIn(word, error)
                self.assertEqual(list(bpy.data.objects), [])
                self.assertEqual(len(bpy.data.meshes), meshes)

        # In the redo panel: Count 0 leaves the wheel that was there, as any redo that
        # fails does, with the same error in the status bar (which a headless Blender
        # does not print: the reason is caught on its way there); a Count that makes
        # faces rebuilds it.
        add(count=16)
        last = bpy.context.window_manager.operators[-1]
        addon = sys.modules[ADDON]
        reasons = []
        real_advice = addon.surface_advice
        addon.surface_advice = lambda *arguments: reasons.append(real_advice(*arguments)) or reasons[-1]
        try:
            last.properties.count = 0
            self.assertEqual(bpy.ops.ed.undo_redo("EXEC_DEFAULT", True), {"CANCELLED"})
        finally:
            addon.surface_advice = real_advice
        self.assertEqual(len(reasons), 1)
        self.assertIn("Count 0 makes no teeth", reasons[0])
        [obj] = bpy.data.objects
        self.assertEqual(obj["torvik_count"], 16)
        last.properties.count = 8
        self.assertEqual(bpy.ops.ed.undo_redo("EXEC_DEFAULT", True), {"FINISHED"})
        [obj] = bpy.data.objects
        self.assertEqual(obj["torvik_count"], 8)
        self.assertEqual(len(obj.data.polygons), host_counts(1, 0, 8, 20, False, True)[1])

    def test_06_redo_with_a_changed_property_rebuilds_the_shape(self):
        add(type="HELICAL_RING", count=16, big_hole=True)
        # The redo panel changes the last operator's properties and repeats it over an undo.
        last = bpy.context.window_manager.operators[-1]
        self.assertEqual(last.bl_idname, "MESH_OT_torvik_add")
        steps = [
            (dict(type="SPUR_RING", big_hole=False), "Spur ring"),
            (dict(count=8), "Spur ring"),
            (dict(type="TOOTHED_WIRE", aspect_rate=0), "Toothed wire"),
        ]
        for changes, name in steps:
            with self.subTest(**changes):
                for key, value in changes.items():
                    setattr(last.properties, key, value)
                # Called as the interface calls it, so that the repeat pushes its own undo step.
                self.assertEqual(bpy.ops.ed.undo_redo("EXEC_DEFAULT", True), {"FINISHED"})
                wheels = [o for o in bpy.data.objects if "torvik_type" in o]
                self.assertEqual(len(wheels), 1)  # the redo replaced the shape, it did not add one
                obj = wheels[0]
                self.assertTrue(obj.name.startswith(name))
                p = last.properties
                vertices, triangles, _ = host_counts(p.aspect_rate, TYPE_VALUES[p.type], p.count, p.depth,
                                                     p.crystal, p.big_hole)
                self.assertEqual((len(obj.data.vertices), len(obj.data.polygons)), (vertices, triangles))
                self.assertEqual((obj["torvik_type"], obj["torvik_count"]), (p.type, p.count))

    def test_07_disabling_unregisters_everything(self):
        bpy.ops.preferences.addon_disable(module=ADDON)
        try:
            self.assertEqual(addon_utils.check(ADDON), (False, False))
            self.assertFalse(hasattr(bpy.types, "MESH_OT_torvik_add"))
            self.assertNotIn("torvik_add", dir(bpy.ops.mesh))
            self.assertFalse(hasattr(bpy.types, "MESH_OT_torvik_add_mate"))
            self.assertNotIn("torvik_add_mate", dir(bpy.ops.mesh))
            self.assertEqual(torvik_menu_entries(), [])
            for menu in MATE_MENUS:
                self.assertEqual(torvik_menu_entries(menu), [], menu)
        finally:
            bpy.ops.preferences.addon_enable(module=ADDON)
        # Enabling again brings it back whole.
        self.assertEqual(len(torvik_menu_entries()), 1)
        self.assertEqual(len(add(count=16).data.polygons), host_counts(1, 0, 16, 20, False, True)[1])

    def test_08_the_mesh_is_the_one_from_pydata_makes(self):
        # The operator fills its mesh in bulk. Blender's from_pydata, given the package's
        # vertices scaled to the tip radius and its triangles, must make the same mesh,
        # bit for bit and in the same order.
        package = sys.modules[ADDON].torvik
        shapes = [
            dict(type="HELICAL_RING", count=32, tip_radius=0.08),
            dict(type="TOOTHED_WIRE", aspect_rate=0, count=8, depth=30.5, crystal=True, tip_radius=3.0),
        ]
        for properties in shapes:
            with self.subTest(**properties):
                settings = {**DEFAULTS, **properties}
                obj = add(**properties)
                mesh = obj.data
                shape = package.grid_to_mesh(package.Module().build(
                    aspect_rate=settings["aspect_rate"], type=TYPE_VALUES[settings["type"]],
                    count=settings["count"], depth=settings["depth"], crystal=settings["crystal"],
                    big_hole=settings["big_hole"]))
                # The tip radius as the operator holds it: a float property, in single precision.
                scale = obj["torvik_tip_radius"] / package.TIP_RADIUS
                reference = bpy.data.meshes.new("from_pydata")
                try:
                    reference.from_pydata([(x * scale, y * scale, z * scale) for x, y, z in shape.vertices], [],
                                          shape.triangles)
                    for collection, attribute, width in MESH_ARRAYS:
                        ours = mesh_array(mesh, collection, attribute, width)
                        theirs = mesh_array(reference, collection, attribute, width)
                        self.assertEqual(len(ours), len(theirs), f"{collection}.{attribute}")
                        differ = next((k for k in range(len(ours)) if ours[k] != theirs[k]), None)
                        self.assertIsNone(differ, f"{collection}.{attribute} differ first at {differ}")
                        self.assertEqual(ours.tobytes(), theirs.tobytes(), f"{collection}.{attribute}")
                    self.assertFalse(mesh.validate(), "the mesh needed repairs")
                finally:
                    bpy.data.meshes.remove(reference)

    def test_09_a_face_width_sets_the_extent_along_the_axis(self):
        for properties in (dict(type="HELICAL_RING", count=16, width=0.02), dict(count=24, tip_radius=0.1, width=0.5)):
            with self.subTest(**properties):
                obj = add(**properties)
                z = [v.co.z for v in obj.data.vertices]
                self.assertAlmostEqual(max(z) - min(z), properties["width"], delta=1e-6)
                tip = max(math.hypot(v.co.x, v.co.y) for v in obj.data.vertices)
                self.assertAlmostEqual(tip, properties.get("tip_radius", 0.05), delta=1e-6)
                self.assertAlmostEqual(obj["torvik_width"], properties["width"])
                settings = {**DEFAULTS, **properties}
                counts = host_counts(settings["aspect_rate"], TYPE_VALUES[settings["type"]], settings["count"],
                                     settings["depth"], settings["crystal"], settings["big_hole"])
                self.assertEqual((len(obj.data.vertices), len(obj.data.polygons), True), counts)

    def test_10_a_mate_stands_beside_the_wheel_and_turns_with_it(self):
        cases = [  # the wheel's properties, the mate's count
            (dict(type="HELICAL_RING", count=24, width=0.02), 16),
            (dict(type="SPUR_DISC", aspect_rate=0, count=12, depth=25.5), 8),
            (dict(type="HERRINGBONE_DISC", count=16, big_hole=False, tip_radius=0.04, width=0.015), 30),
        ]
        package = sys.modules[ADDON].torvik
        for properties, count in cases:
            with self.subTest(**properties, mate=count):
                for obj in list(bpy.data.objects):
                    bpy.data.objects.remove(obj)
                first = add(**properties)
                first.rotation_euler.z = 0.25  # turned before the mate is added
                mate = add_mate(count)
                self.assertIsNot(mate, first)
                self.assertEqual(mates(), [mate])
                # The wheel stays active, to be turned; the two are selected.
                self.assertIs(bpy.context.view_layer.objects.active, first)
                self.assertEqual(set(bpy.context.selected_objects), {first, mate})
                vertices, triangles, host_centre = host_mate(properties, count)
                self.assertEqual((len(mate.data.vertices), len(mate.data.polygons)), (vertices, triangles))
                uses = edge_face_counts(mate.data)
                self.assertEqual(set(uses.values()), {2})
                self.assertGreater(signed_volume(mate.data), 0)  # mirrored or not, its faces point outwards

                settings = {**DEFAULTS, **properties}
                pair = package.Module().mate(
                    dict(aspect_rate=settings["aspect_rate"], type=TYPE_VALUES[settings["type"]],
                         count=settings["count"], depth=settings["depth"], crystal=settings["crystal"],
                         big_hole=settings["big_hole"]),
                    count, scale=first["torvik_tip_radius"] * 1000, width=first["torvik_width"] * 1000 or None)
                twisted = settings["type"] != "SPUR_DISC"
                self.assertEqual(pair.mirrored, twisted)
                self.assertEqual(bool(mate["torvik_mate_mirrored"]), twisted)
                # Of the opposite hand: the module's mate with y -> -y.
                radial = pair.scale[0] / 1000
                self.assertEqual(len(mate.data.vertices), pair.mesh.vertex_count)
                flip = -1 if twisted else 1
                for k in range(0, pair.mesh.vertex_count, 7):
                    x, y, _z = pair.mesh.vertices[k]
                    co = mate.data.vertices[k].co
                    self.assertAlmostEqual(co.x, x * radial, delta=1e-7)
                    self.assertAlmostEqual(co.y, flip * y * radial, delta=1e-7)

                # Its axis at the centre distance, along X from the first's.
                offset = mate.location - first.location
                self.assertAlmostEqual(offset.x * 1000, host_centre, delta=0.0006)
                # Exactly as far as a location's single-precision floats hold it.
                self.assertAlmostEqual(offset.x, pair.centre_distance / 1000, delta=2e-7)
                self.assertEqual((offset.y, offset.z), (0.0, 0.0))
                self.assertAlmostEqual(mate["torvik_mate_ratio"], settings["count"] / count)

                # The driver turns it by the ratio the other way, from its phase; the two
                # never overlap while the first turns through a pitch.
                [fcurve] = mate.animation_data.drivers
                self.assertEqual((fcurve.data_path, fcurve.array_index), ("rotation_euler", 2))
                self.assertTrue(fcurve.driver.is_simple_expression)  # evaluated without running Python
                depsgraph = bpy.context.evaluated_depsgraph_get()
                pitch = 2 * math.pi / settings["count"]
                for turn in (0.0, 0.3 * pitch, 0.5 * pitch, 0.85 * pitch, -2.6, 7 * math.pi + 0.1):
                    first.rotation_euler.z = turn
                    depsgraph.update()
                    turned = mate.evaluated_get(depsgraph).rotation_euler.z
                    self.assertAlmostEqual(turned, pair.phase - pair.ratio * turn, delta=1e-5)
                    overlaps = world_tree(first, depsgraph).overlap(world_tree(mate, depsgraph))
                    self.assertEqual(overlaps, [], f"the two overlap at a turn of {turn}")
                # The same driver, read at a frame.
                first.keyframe_insert("rotation_euler", index=2, frame=1)
                first.rotation_euler.z = 1.0
                first.keyframe_insert("rotation_euler", index=2, frame=11)
                bpy.context.scene.frame_set(11)
                self.assertAlmostEqual(mate.evaluated_get(bpy.context.evaluated_depsgraph_get()).rotation_euler.z,
                                       pair.phase - pair.ratio * 1.0, delta=1e-5)
                bpy.context.scene.frame_set(1)
                first.animation_data_clear()

    def test_11_a_mate_there_is_none_of_adds_nothing_and_says_why(self):
        cases = [  # the wheel's properties, the mate's count, words of the reason
            (dict(type="TOOTHED_WIRE", count=16), 8, "has no wheel to mate"),
            (dict(type="TOOTHED_BAND", count=16), 8, "has no wheel to mate"),
            (dict(count=24), 0, "its count must be 1 or more"),
            (dict(count=24), -4, "its count must be 1 or more"),
            (dict(count=24), 40, "does not close"),
            (dict(aspect_rate=0, count=12), 17, "the 65-row grid closes at most 16 teeth"),
        ]
        for properties, count, words in cases:
            with self.subTest(**properties, mate=count):
                for obj in list(bpy.data.objects):
                    bpy.data.objects.remove(obj)
                first = add(**properties)
                meshes = len(bpy.data.meshes)
                error, reports = reporting(add_mate_failing, count=count)
                self.assertEqual(reports, [("Error", error)])
                self.assertEqual(error, host_mate(properties, count))
                self.assertIn(words, error)
                self.assertEqual(list(bpy.data.objects), [first])
                self.assertEqual(len(bpy.data.meshes), meshes)
                self.assertIs(bpy.context.view_layer.objects.active, first)
        # An object that is no Torvik wheel offers no mate.
        for obj in list(bpy.data.objects):
            bpy.data.objects.remove(obj)
        plain = bpy.data.objects.new("Plain", bpy.data.meshes.new("Plain"))
        bpy.context.collection.objects.link(plain)
        bpy.context.view_layer.objects.active = plain
        self.assertFalse(bpy.ops.mesh.torvik_add_mate.poll())
        with self.assertRaisesRegex(RuntimeError, "no Torvik wheel"):
            bpy.ops.mesh.torvik_add_mate("EXEC_DEFAULT", True, count=8)
        self.assertEqual(list(bpy.data.objects), [plain])

    def test_12_redo_with_another_count_replaces_the_mate(self):
        properties = dict(type="HELICAL_DISC", count=24)
        add(**properties)
        add_mate(16)
        last = bpy.context.window_manager.operators[-1]
        self.assertEqual(last.bl_idname, "MESH_OT_torvik_add_mate")
        for count in (12, 30):
            with self.subTest(count=count):
                last.properties.count = count
                self.assertEqual(bpy.ops.ed.undo_redo("EXEC_DEFAULT", True), {"FINISHED"})
                [mate] = mates()
                self.assertEqual(mate["torvik_mate_count"], count)
                self.assertEqual(len([o for o in bpy.data.objects if "torvik_type" in o]), 1)
                vertices, triangles, centre = host_mate(properties, count)
                self.assertEqual((len(mate.data.vertices), len(mate.data.polygons)), (vertices, triangles))
                self.assertAlmostEqual(mate["torvik_mate_centre_distance"] * 1000, centre, delta=0.0006)
        # A count with no mate fails the redo and adds none.
        last.properties.count = 0
        self.assertEqual(bpy.ops.ed.undo_redo("EXEC_DEFAULT", True), {"CANCELLED"})
        self.assertLessEqual(len(mates()), 1)

    def test_13_the_documented_blender_block_runs_as_written(self):
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
        import doc_blocks
        names = {}
        exec(compile(doc_blocks.text("blender-mate"), "docs/blender.md", "exec"), names)
        wheel, mate = names["wheel"], names["mate"]
        self.assertEqual(mates(), [mate])
        self.assertAlmostEqual(mate.location.x - wheel.location.x, mate["torvik_mate_centre_distance"], delta=2e-7)
        evaluated = mate.evaluated_get(bpy.context.evaluated_depsgraph_get())
        self.assertAlmostEqual(evaluated.rotation_euler.z, mate["torvik_mate_phase"] - 1.5 * 0.5, delta=1e-5)
        z = [v.co.z for v in wheel.data.vertices]
        self.assertAlmostEqual(max(z) - min(z), 0.04, delta=1e-6)


    def test_14_the_mate_of_a_scaled_and_rotated_wheel_stands_beside_it(self):
        # The pair takes the wheel's scale and its rotation: the mate's axis parallel to
        # the wheel's at the scaled centre distance, across the axis, the two apart. A
        # wheel turned in a tilted parent keeps meshing while it turns.
        cases = [  # the wheel's scale and XYZ rotation, its parent's rotation, whether to turn it
            ((2.0, 2.0, 2.0), (0.0, 0.0, 0.25), None, True),
            ((2.0, 2.0, 0.5), (0.4, -0.3, 0.25), None, False),
            ((2.0, 2.0, 2.0), (0.0, 0.0, -0.6), (0.4, -0.3, 0.2), True),
            ((0.5, 0.5, 3.0), (math.pi / 2, 0.0, 0.0), None, False),
        ]
        properties, count = dict(type="HELICAL_RING", count=24, width=0.02), 16
        for scale, rotation, parent_rotation, turned in cases:
            with self.subTest(scale=scale, rotation=rotation, parent=parent_rotation):
                for obj in list(bpy.data.objects):
                    bpy.data.objects.remove(obj)
                first = add(**properties)
                if parent_rotation is not None:
                    parent = bpy.data.objects.new("Frame", None)
                    bpy.context.collection.objects.link(parent)
                    parent.location = (0.3, 0.2, -0.1)
                    parent.rotation_euler = parent_rotation
                    first.parent = parent
                first.scale = scale
                first.rotation_euler = rotation
                bpy.context.view_layer.objects.active = first
                mate = add_mate(count)
                self.assertEqual(tuple(mate.scale), scale)
                centre = mate["torvik_mate_centre_distance"] * scale[0]
                for turn in (rotation[2], rotation[2] + 0.3, rotation[2] - 2.6) if turned else (rotation[2],):
                    first.rotation_euler.z = turn
                    depsgraph = bpy.context.evaluated_depsgraph_get()
                    depsgraph.update()
                    wheel_world = first.evaluated_get(depsgraph).matrix_world
                    mate_world = mate.evaluated_get(depsgraph).matrix_world
                    axis = wheel_world.col[2].xyz.normalized()
                    self.assertAlmostEqual(axis.dot(mate_world.col[2].xyz.normalized()), 1.0, delta=1e-6)
                    between = mate_world.translation - wheel_world.translation
                    self.assertAlmostEqual(between.dot(axis), 0.0, delta=1e-6)
                    self.assertAlmostEqual(between.length, centre, delta=1e-6)
                    overlaps = world_tree(first, depsgraph).overlap(world_tree(mate, depsgraph))
                    self.assertEqual(overlaps, [], f"the two overlap at a turn of {turn}")

    def test_15_a_fit_moves_the_mate_out_as_torvik_does_and_redoes(self):
        # The clearance and backlash in the scene's metres, as --clearance and --backlash in mm.
        properties, count = dict(type="SPUR_DISC", count=24, tip_radius=0.02, width=0.008), 12
        for obj in list(bpy.data.objects):
            bpy.data.objects.remove(obj)
        add(**properties)
        plain = add_mate(count)
        _v, _t, nearest = host_mate(properties, count)
        self.assertNotIn("torvik_mate_backlash", plain)
        last = bpy.context.window_manager.operators[-1]
        for clearance, backlash in ((0.0002, 0.0), (0.0, 0.0003), (0.0001, 0.0004)):
            with self.subTest(clearance=clearance, backlash=backlash):
                last.properties.clearance, last.properties.backlash = clearance, backlash
                self.assertEqual(bpy.ops.ed.undo_redo("EXEC_DEFAULT", True), {"FINISHED"})
                [mate] = mates()
                # As the properties hold them, in single precision.
                held = last.properties.clearance, last.properties.backlash
                fit = ["--clearance", repr(held[0] * 1000), "--backlash", repr(held[1] * 1000)]
                vertices, triangles, centre = host_mate(properties, count, fit)
                self.assertEqual((len(mate.data.vertices), len(mate.data.polygons)), (vertices, triangles))
                self.assertAlmostEqual(mate["torvik_mate_centre_distance"] * 1000, centre, delta=0.0006)
                self.assertGreater(centre, nearest)
                self.assertEqual(mate["torvik_mate_clearance_asked"], held[0])
                self.assertGreaterEqual(mate["torvik_mate_clearance"], clearance)
                self.assertGreaterEqual(mate["torvik_mate_backlash"], backlash)
                self.assertAlmostEqual(mate["torvik_mate_growth"] * 1000, centre - nearest, delta=0.0011)
        # One no centre distance gives: torvik's reason, and the redo adds nothing.
        for obj in list(bpy.data.objects):
            bpy.data.objects.remove(obj)
        first = add(**properties)
        # A length a single-precision property holds exactly: 2^-7 m.
        error, reports = reporting(add_mate_failing, count=count, clearance=0.0078125)
        self.assertEqual(reports, [("Error", error)])
        self.assertEqual(error, host_mate(properties, count, ["--clearance", "7.8125"]))
        self.assertIn("before the teeth part: at most", error)
        self.assertEqual(list(bpy.data.objects), [first])

    def test_16_a_shaft_bore_goes_through_the_wheel_and_the_mate_as_torvik_bores_them(self):
        def host_info(*arguments):
            done = subprocess.run([HOST, "--info", "--set=AspectRate=1", "--set=Type=1", "--set=Count=24",
                                   "--scale", "20", "--width", "8", *arguments], capture_output=True, text=True)
            return done.returncode, done.stdout, done.stderr

        obj = add(type="HELICAL_DISC", count=24, tip_radius=0.02, width=0.008, bore="8:key=2x1")
        status, info, _ = host_info("--bore", "8:key=2x1")
        self.assertEqual(status, 0)
        counts = re.search(r"^mesh +(\d+) vertices, (\d+) triangles, closed", info, re.MULTILINE)
        self.assertEqual((len(obj.data.vertices), len(obj.data.polygons)), (int(counts[1]), int(counts[2])))
        volume = float(re.search(r"^volume +(\S+) mm\^3", info, re.MULTILINE)[1])
        self.assertAlmostEqual(signed_volume(obj.data) * 1e9, volume, delta=0.01)
        self.assertEqual(obj["torvik_bore"], "8:key=2x1")
        self.assertEqual(set(edge_face_counts(obj.data).values()), {2})

        # The mate's bore, in the mate operator's redo panel.
        mate = add_mate(12, bore="hex:3")
        status, info, _ = host_info("--mate", "12", "--mate-bore", "hex:3")
        counts = re.search(r"^matemesh +(\d+) vertices, (\d+) triangles", info, re.MULTILINE)
        self.assertEqual((len(mate.data.vertices), len(mate.data.polygons)), (int(counts[1]), int(counts[2])))
        self.assertEqual(mate["torvik_mate_bore"], "hex:3")

        # Refused as torvik refuses them, with its reason; nothing is added.
        for properties, arguments in ((dict(bore="40"), ["--bore", "40"]),
                                      (dict(type="HELICAL_RING", bore="5"), ["--set=Type=4", "--bore", "5"])):
            before = set(bpy.data.objects)
            (reason, _reports) = add_failing(**{**dict(type="HELICAL_DISC", count=24, tip_radius=0.02,
                                                       width=0.008, big_hole=False), **properties})
            status, _, error = host_info("--set=BigHole=0", *arguments)
            self.assertEqual(status, 1)
            self.assertEqual(reason, "bore " + error.strip().split("--bore ", 1)[1])
            self.assertEqual(set(bpy.data.objects), before)
        bpy.context.view_layer.objects.active = obj
        error = add_mate_failing(12, bore="40")
        self.assertTrue(error.startswith("mate_bore 40: the bore reaches"), error)

    def test_17_a_face_width_is_torvik_s_width_on_every_type(self):
        def host_info(*arguments):
            return subprocess.run([HOST, "--info", "--set=AspectRate=1", *arguments], capture_output=True, text=True)

        # The band: its section 10 mm along the axis, the volume torvik reports.
        obj = add(type="TOOTHED_BAND", count=16, tip_radius=0.03, width=0.01)
        done = host_info("--set=Type=6", "--set=Count=16", "--scale", "30", "--width", "10")
        self.assertEqual(done.returncode, 0, done.stderr)
        z = [v.co.z for v in obj.data.vertices]
        self.assertAlmostEqual(max(z) - min(z), 0.01, delta=1e-6)
        volume = float(re.search(r"^volume +(\S+) mm\^3", done.stdout, re.MULTILINE)[1])
        self.assertAlmostEqual(signed_volume(obj.data) * 1e9 / volume, 1.0, delta=1e-5)

        # The wire takes none: torvik's reason, and nothing is added.
        before = set(bpy.data.objects)
        reason, reports = add_failing(type="TOOTHED_WIRE", count=32, tip_radius=0.03, width=0.03)
        self.assertEqual(reports, [("Error", reason)])
        done = host_info("--set=Type=7", "--set=Count=32", "--scale", "30", "--width", "30")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(reason, done.stderr.strip().removeprefix("torvik: "))
        self.assertEqual(set(bpy.data.objects), before)


result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromTestCase(AddonTest))
if not result.wasSuccessful():
    raise SystemExit("Blender add-on tests failed")
