# SPDX-License-Identifier: MIT
"""Add > Mesh > Torvik Wheel: toothed wheels, rings, bands and wires from the Torvik module,
and Object > Add Torvik Mate: a second wheel that meshes with the active one.

The add-on is a thin layer over the torvik package packaged inside it: the operators'
properties become the module's settings, the package builds the welded, outward-facing
meshes and finds where the mate stands, and the add-on hands them to Blender.
"""

import math
from array import array

import bpy
import mathutils
from bpy.props import BoolProperty, EnumProperty, FloatProperty, IntProperty, StringProperty

from . import torvik

bl_info = {
    "name": "Torvik Wheel",
    "author": "The Torvik developers",
    "version": (1, 0, 0),
    "blender": (3, 4, 0),
    "location": "View3D > Add > Mesh > Torvik Wheel; View3D > Object > Add Torvik Mate",
    "description": "Toothed wheels, rings, bands and wires built by the Torvik module",
    "category": "Add Mesh",
}

SMOOTH_ANGLE = math.radians(30)  # edges sharper than this stay sharp under auto-smooth
# The module's numbers, for the properties' descriptions: the hosts' library's.
GEOMETRY = torvik.module_geometry()
DEPTH_DEFAULT = 20.0
# The grids' rows and the most teeth each closes, for the descriptions: the hosts' library's.
TALL_ROWS, WIDE_ROWS = torvik.row_count(1), torvik.row_count(0)
TALL_TEETH, WIDE_TEETH = torvik.most_closing_teeth(1, False), torvik.most_closing_teeth(0, False)
SETTINGS_PREFIX = "torvik_"  # custom properties that keep an object's settings
MATE_PREFIX = "torvik_mate_"  # custom properties of a mate: what it is and how it turns
# The package sizes in millimetres and the scene in its units: a unit is a metre, so
# that a mate is found and proven at the sizes `torvik --scale` gives it.
MILLIMETRES_PER_UNIT = 1000.0

BORE_DESCRIPTION = (
    "A shaft bore straight through a disc (Types 0 to 2), in millimetres whatever the scene's unit: "
    "5 (round), 5:flat=4.5 (a D-shaft's diameter and width across the flat), hex:5.5 (a hexagon across "
    "flats) or 8:key=2x1 (a keyway's width and depth); empty for none"
)

_TYPE_DESCRIPTIONS = {
    "SPUR_DISC": "Solid wheel with straight teeth",
    "HELICAL_DISC": "Solid wheel whose top face is turned by one tooth",
    "HERRINGBONE_DISC": "Solid wheel whose rim is shifted by half a tooth in the middle",
    "SPUR_RING": "Wheel with a bore and straight teeth",
    "HELICAL_RING": "Wheel with a bore whose top face is turned by one tooth",
    "HERRINGBONE_RING": "Wheel with a bore whose rim is shifted by half a tooth in the middle",
    "TOOTHED_BAND": "Thin band of rectangular section following the tooth outline",
    "TOOTHED_WIRE": "Round wire following the tooth outline",
}
TYPE_ITEMS = [(identifier, name, _TYPE_DESCRIPTIONS[identifier], value) for identifier, value, name in torvik.TYPES]
TYPE_VALUES = {identifier: value for identifier, value, _name in torvik.TYPES}
TYPE_NAMES = {identifier: name for identifier, _value, name in torvik.TYPES}


def module_settings(settings):
    """The operator's settings as the module's, Module.build's keywords."""
    return dict(aspect_rate=settings["aspect_rate"], type=TYPE_VALUES[settings["type"]], count=settings["count"],
                depth=settings["depth"], crystal=settings["crystal"], big_hole=settings["big_hole"])


def surface_advice(settings, shape, measures=None):
    """Why the module's surface for these settings has no face or is open, and how to
    close it, in the words every host of ours uses; "" for a closed one."""
    return torvik.surface_advice(module_settings(settings), shape, measures)


# Each polygon's first loop, 0, 3, 6, ...: the first `count` of these, grown as needed.
_loop_starts = array("I")


def loop_starts(count):
    """array('I') of the first loop of each of `count` triangles."""
    global _loop_starts
    if len(_loop_starts) < count:
        _loop_starts = array("I", range(0, 3 * count, 3))
    return _loop_starts[:count]


# The packaged module, found and loaded on the first call.
_module = None


def packaged_module():
    global _module
    if _module is None:
        _module = torvik.Module()
    return _module


def fill_mesh(mesh, positions, indices, smooth):
    """Gives the new, empty `mesh` its vertices (x, y, z floats each, in an array('f'))
    and triangles (three vertex indices each, in an array('I')) in bulk: the mesh
    from_pydata makes of them, with the same vertices, loops, polygons and edges in the
    same order, its faces smooth or flat.

    Blender copies an array whose item type is the property's own at once; any other
    sequence it reads item by item, which is why the types are these.
    """
    corners = len(indices)
    triangles = corners // 3
    mesh.vertices.add(len(positions) // 3)
    mesh.vertices.foreach_set("co", positions)
    mesh.loops.add(corners)
    mesh.loops.foreach_set("vertex_index", indices)
    mesh.polygons.add(triangles)
    mesh.polygons.foreach_set("loop_start", loop_starts(triangles))
    mesh.polygons.foreach_set("loop_total", array("I", [3]) * triangles)
    if smooth:
        mesh.polygons.foreach_set("use_smooth", bytes([1]) * triangles)
    mesh.update(calc_edges=True)


def set_auto_smooth(mesh):
    """Keeps the tooth edges of smooth faces sharp."""
    if hasattr(mesh, "use_auto_smooth"):
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = SMOOTH_ANGLE
    elif hasattr(mesh, "set_sharp_from_angle"):  # auto-smooth as an angle rule, in later Blenders
        mesh.set_sharp_from_angle(angle=SMOOTH_ANGLE)


class MESH_OT_torvik_add(bpy.types.Operator):
    """Add a toothed wheel, ring, band or wire built by the Torvik module"""

    bl_idname = "mesh.torvik_add"
    bl_label = "Torvik Wheel"
    bl_options = {"REGISTER", "UNDO"}

    type: EnumProperty(
        name="Type",
        description="The shape's cross-section",
        items=TYPE_ITEMS,
        default="SPUR_DISC",
    )
    aspect_rate: IntProperty(
        name="Aspect Rate",
        description=(
            f"Grid shape. 1: {TALL_ROWS} rows around the wheel by 9 columns across the profile, closes with "
            f"up to {TALL_TEETH} teeth. Any other value: {WIDE_ROWS} rows by 17 columns, closes with up to "
            f"{WIDE_TEETH} teeth"
        ),
        default=1,
        soft_min=0,
        soft_max=1,
    )
    count: IntProperty(
        name="Count",
        description=(
            f"Number of teeth. The wheel closes with 3 to {TALL_TEETH} teeth at Aspect Rate 1 and 3 to "
            f"{WIDE_TEETH} otherwise, half as many with Crystal; more teeth give an open part of a wheel"
        ),
        default=24,
        min=0,
        soft_min=1,
        soft_max=TALL_TEETH,
    )
    depth: FloatProperty(
        name="Depth",
        description=(
            f"Tooth depth in 1/{GEOMETRY.depth_units:g} of the module's unit, in which the tips lie at "
            f"{GEOMETRY.outer_radius!r}: {DEPTH_DEFAULT:g} puts the roots at "
            f"{1 - DEPTH_DEFAULT / GEOMETRY.depth_units / GEOMETRY.outer_radius:.0%} of the tip radius, 0 gives a plain "
            f"cylinder, and from {GEOMETRY.axis_depth!r} on the roots reach the axis and the wheel pinches open"
        ),
        default=DEPTH_DEFAULT,
        soft_min=0.0,
        soft_max=126.0,
        step=100,
        precision=2,
    )
    crystal: BoolProperty(
        name="Crystal",
        description=(
            "Faceted: every other row and column repeats its neighbour instead of being computed, "
            "for a cut look. Halves the teeth the grid closes"
        ),
        default=False,
    )
    big_hole: BoolProperty(
        name="Big Hole",
        description="For the rings: a large round bore instead of the small faceted one (which needs 3 teeth or more)",
        default=True,
    )
    tip_radius: FloatProperty(
        name="Tip Radius",
        description="Radius of the tooth tips; the wheel's height is about twice this unless Face Width is set",
        default=0.05,
        min=1e-6,
        soft_min=0.001,
        soft_max=10.0,
        subtype="DISTANCE",
        unit="LENGTH",
    )
    width: FloatProperty(
        name="Face Width",
        description=(
            "The shape's extent along its axis, from face to face (the band's section; the wire, round, "
            "takes none); 0 keeps the module's proportions, about twice the tip radius"
        ),
        default=0.0,
        min=0.0,
        soft_max=10.0,
        subtype="DISTANCE",
        unit="LENGTH",
    )
    bore: StringProperty(
        name="Shaft Bore",
        description=BORE_DESCRIPTION,
        default="",
    )

    def settings(self):
        return {
            "type": self.type,
            "aspect_rate": self.aspect_rate,
            "count": self.count,
            "depth": self.depth,
            "crystal": self.crystal,
            "big_hole": self.big_hole,
            "tip_radius": self.tip_radius,
            "width": self.width,
            "bore": self.bore,
        }

    def execute(self, context):
        settings = self.settings()
        try:
            grid = packaged_module().build(**module_settings(settings), bore=settings["bore"].strip() or None)
            # The bore's millimetres at the wheel's tip radius in millimetres.
            shape = torvik.grid_to_mesh(grid, scale=settings["tip_radius"] * MILLIMETRES_PER_UNIT)
            # The face width along the axis of the shape's Type, as torvik --width gives it
            # (the band's section); the wire, round in section, takes none.
            positions = torvik.positions(shape, settings["tip_radius"], width=settings["width"] or None)
        except (ValueError, torvik.TorvikError) as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        if not shape.triangle_count:
            # An object without faces is nothing a user asked for: none is added.
            self.report({"ERROR"}, surface_advice(settings, shape))
            return {"CANCELLED"}
        measures = torvik.measure(shape)

        name = TYPE_NAMES[settings["type"]]
        mesh = bpy.data.meshes.new(name)
        # Flat faces for a faceted shape; smooth faces with sharp tooth edges otherwise,
        # unless every edge is sharp or joins faces of one plane (a spur disc's rim and
        # faces), where smoothing would show nothing and cost Blender its split normals.
        smooth = not settings["crystal"] and torvik.smoothing_shows(shape, SMOOTH_ANGLE)
        fill_mesh(mesh, positions, shape.indices, smooth=smooth)
        if smooth:
            set_auto_smooth(mesh)

        obj = bpy.data.objects.new(name, mesh)
        obj.location = context.scene.cursor.location
        for key, value in settings.items():
            obj[SETTINGS_PREFIX + key] = value
        context.collection.objects.link(obj)
        for other in context.selected_objects:
            other.select_set(False)
        obj.select_set(True)
        context.view_layer.objects.active = obj

        if not measures.closed:
            self.report({"WARNING"}, surface_advice(settings, shape, measures))
        return {"FINISHED"}


def is_torvik_wheel(obj):
    """Whether `obj` is a wheel the add-on made: it keeps its settings."""
    return obj is not None and SETTINGS_PREFIX + "type" in obj


def wheel_settings(obj):
    """The module's settings of a Torvik wheel, for the package, and its sizes in scene
    units: (settings, tip radius, face width or 0)."""
    keep = {key: obj[SETTINGS_PREFIX + key] for key in ("type", "aspect_rate", "count", "depth", "crystal",
                                                        "big_hole", "tip_radius")}
    settings = dict(aspect_rate=int(keep["aspect_rate"]), type=TYPE_VALUES[keep["type"]], count=int(keep["count"]),
                    depth=float(keep["depth"]), crystal=bool(keep["crystal"]), big_hole=bool(keep["big_hole"]))
    return settings, float(keep["tip_radius"]), float(obj.get(SETTINGS_PREFIX + "width", 0.0))


def add_turning_driver(mate_object, first, phase, ratio):
    """Turns the mate with the first about their axes: its Z rotation is phase - ratio
    times the first's, read from the first's rotation channel itself, so that whole
    turns add up as they are keyed. A plain expression, which Blender evaluates
    without running Python; its numbers are written without an exponent."""
    driver = mate_object.driver_add("rotation_euler", 2).driver
    driver.type = "SCRIPTED"
    turn = driver.variables.new()
    turn.name = "turn"
    turn.type = "SINGLE_PROP"
    turn.targets[0].id_type = "OBJECT"
    turn.targets[0].id = first
    turn.targets[0].data_path = "rotation_euler[2]"
    driver.expression = f"{plain_number(phase)} - {plain_number(ratio)} * turn"


def plain_number(value):
    """`value` in digits with a point and no exponent, to the last digit a double holds."""
    text = repr(float(value))
    if "e" not in text:
        return text
    return format(float(value), ".20f").rstrip("0").rstrip(".") or "0"


# The rotation modes that are Euler angles, each applied in the order its name gives.
EULER_ORDERS = ("XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX")


def axis_rotation(axis, angle):
    """The rotation by `angle` radians about the X, Y or Z axis, as rows of doubles."""
    c, s = math.cos(angle), math.sin(angle)
    return {
        "X": ((1.0, 0.0, 0.0), (0.0, c, -s), (0.0, s, c)),
        "Y": ((c, 0.0, s), (0.0, 1.0, 0.0), (-s, 0.0, c)),
        "Z": ((c, -s, 0.0), (s, c, 0.0), (0.0, 0.0, 1.0)),
    }[axis]


def product(a, b):
    """The product of two 3 x 3 matrices of rows."""
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def rotation_of(obj):
    """The object's rotation in its parent's frame, as rows of doubles: an Euler
    rotation computed from its angles, so that an object turned about Z alone stays
    exactly upright."""
    if obj.rotation_mode in EULER_ORDERS:
        angles = dict(zip("XYZ", obj.rotation_euler))
        rows = axis_rotation("Z", 0.0)
        for axis in obj.rotation_mode:  # the first letter turns first
            rows = product(axis_rotation(axis, angles[axis]), rows)
        return rows
    return tuple(tuple(row) for row in obj.matrix_basis.to_quaternion().to_matrix())


def stand_beside(mate_object, first, centre_distance, phase, ratio):
    """Stands the mate where it meshes with the wheel `first`, in the frame the wheel's
    location is given in, and has it turn with the wheel.

    The pair stands in the wheel's frame at rest: its location, its rotation less its
    turn about its own axis (its Z angle, which the driver reads) and its scale, across
    the axis by the wheel's X scale. There the mate's axis lies the centre distance
    along X, and the mate is turned by phase - ratio x the wheel's turn."""
    turn = first.rotation_euler.z
    rest = product(rotation_of(first), axis_rotation("Z", -turn))
    across = centre_distance * first.scale.x
    mate_object.location = first.location + mathutils.Vector([row[0] * across for row in rest])
    mate_object.scale = first.scale
    mate_turn = phase - ratio * turn
    rotation = mathutils.Matrix(product(rest, axis_rotation("Z", mate_turn)))
    mate_object.rotation_mode = "XYZ"
    mate_object.rotation_euler = rotation.to_euler("XYZ", mathutils.Euler((0.0, 0.0, mate_turn)))
    # The driver keeps the Z angle found here while the wheel stands where it is now.
    add_turning_driver(mate_object, first, mate_object.rotation_euler.z + ratio * turn, ratio)


class MESH_OT_torvik_add_mate(bpy.types.Operator):
    """Add a wheel that meshes with the active Torvik wheel, proven to clear it, turning with it"""

    bl_idname = "mesh.torvik_add_mate"
    bl_label = "Torvik Mate"
    bl_options = {"REGISTER", "UNDO"}

    count: IntProperty(
        name="Count",
        description=(
            "The mate's number of teeth. Its teeth are the same size as the active wheel's where they "
            "meet; it turns by the active wheel's teeth over its own for each turn of the active wheel"
        ),
        default=16,
        soft_min=1,
        soft_max=TALL_TEETH,
    )
    bore: StringProperty(
        name="Shaft Bore",
        description=BORE_DESCRIPTION,
        default="",
    )
    # The pair's fit, as torvik's --clearance and --backlash, in the scene's lengths.
    clearance: FloatProperty(
        name="Clearance",
        description=(
            "Every gap between the two wheels, at every pose, at least this: room for a printer's error, so that "
            "printed wheels neither fuse nor grind; 0 stands the mate as near as can be proven"
        ),
        default=0.0,
        min=0.0,
        soft_max=0.001,
        precision=5,
        subtype="DISTANCE",
        unit="LENGTH",
    )
    backlash: FloatProperty(
        name="Backlash",
        description=(
            "How far the active wheel turns from flank to flank with the mate held still, as an arc on its pitch "
            "circle, at every pose, at least; about 2 x the centre distance's growth x tan(pressure angle)"
        ),
        default=0.0,
        min=0.0,
        soft_max=0.001,
        precision=5,
        subtype="DISTANCE",
        unit="LENGTH",
    )

    @classmethod
    def poll(cls, context):
        if is_torvik_wheel(context.active_object):
            return True
        cls.poll_message_set("The active object is no Torvik wheel (Add > Mesh > Torvik Wheel makes one)")
        return False

    def execute(self, context):
        first = context.active_object
        settings, tip_radius, width = wheel_settings(first)
        try:
            pair = packaged_module().mate(settings, self.count, scale=tip_radius * MILLIMETRES_PER_UNIT,
                                          width=width * MILLIMETRES_PER_UNIT or None,
                                          mate_bore=self.bore.strip() or None,
                                          clearance=self.clearance * MILLIMETRES_PER_UNIT,
                                          backlash=self.backlash * MILLIMETRES_PER_UNIT)
        except (ValueError, torvik.TorvikError) as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}

        # About its own axis, of the opposite hand where the pair is twisted; the
        # object's rotation turns it to its phase.
        radial, axial = pair.scale
        placed = torvik.place_mesh(pair.mesh, (radial / MILLIMETRES_PER_UNIT, axial / MILLIMETRES_PER_UNIT),
                                   pair.mirrored)
        name = f"{TYPE_NAMES[first[SETTINGS_PREFIX + 'type']]} Mate"
        mesh = bpy.data.meshes.new(name)
        smooth = not settings["crystal"] and torvik.smoothing_shows(pair.mesh, SMOOTH_ANGLE)
        fill_mesh(mesh, array("f", placed.coordinates), placed.indices, smooth=smooth)
        if smooth:
            set_auto_smooth(mesh)

        # Beside the first, in the frame its location is given in: the mate's axis at
        # the centre distance along X, the pair in the first's scale.
        mate_object = bpy.data.objects.new(name, mesh)
        mate_object.parent = first.parent
        mate_object.matrix_parent_inverse = first.matrix_parent_inverse.copy()
        centre_distance = pair.centre_distance / MILLIMETRES_PER_UNIT
        stand_beside(mate_object, first, centre_distance, pair.phase, pair.ratio)
        facts = {
            "of": first.name,
            "count": pair.settings["count"],
            "depth": pair.settings["depth"],
            "mirrored": pair.mirrored,
            "ratio": pair.ratio,
            "centre_distance": centre_distance,
            "phase": pair.phase,
            "engagement": pair.engagement,
            "clearance": pair.clearance / MILLIMETRES_PER_UNIT,
            "bore": self.bore.strip(),
        }
        if pair.backlash is not None:  # the fit asked and what it found
            facts.update({
                "clearance_asked": self.clearance,
                "backlash_asked": self.backlash,
                "backlash": pair.backlash / MILLIMETRES_PER_UNIT,
                "growth": pair.growth / MILLIMETRES_PER_UNIT,
            })
        for key, value in facts.items():
            mate_object[MATE_PREFIX + key] = value
        for collection in first.users_collection or [context.collection]:
            collection.objects.link(mate_object)
        # The wheel stays active, the one to turn, and the redo panel's repeat finds it
        # again; both are selected, as a pair.
        for other in context.selected_objects:
            other.select_set(False)
        first.select_set(True)
        mate_object.select_set(True)
        self.report({"INFO"}, (
            f"Mate of {pair.settings['count']} teeth: centre distance {pair.centre_distance:.3f} mm, "
            f"ratio {pair.ratio:.6g}, engagement {100 * pair.engagement:.1f} % of the tooth depth, "
            f"clearance {pair.clearance:.4f} mm, "
            + ("" if pair.backlash is None else f"backlash {pair.backlash:.4f} mm, ")
            + "proven"
        ))
        return {"FINISHED"}


def menu_func(self, context):
    self.layout.operator(MESH_OT_torvik_add.bl_idname, text="Torvik Wheel", icon="PREFERENCES")


def mate_menu_func(self, context):
    self.layout.operator(MESH_OT_torvik_add_mate.bl_idname, text="Add Torvik Mate", icon="PREFERENCES")


# The menus that offer the mate: the Object menu and the object's context menu.
MATE_MENUS = ("VIEW3D_MT_object", "VIEW3D_MT_object_context_menu")


def register():
    bpy.utils.register_class(MESH_OT_torvik_add)
    bpy.utils.register_class(MESH_OT_torvik_add_mate)
    bpy.types.VIEW3D_MT_mesh_add.append(menu_func)
    for menu in MATE_MENUS:
        getattr(bpy.types, menu).append(mate_menu_func)


def unregister():
    for menu in MATE_MENUS:
        getattr(bpy.types, menu).remove(mate_menu_func)
    bpy.types.VIEW3D_MT_mesh_add.remove(menu_func)
    bpy.utils.unregister_class(MESH_OT_torvik_add_mate)
    bpy.utils.unregister_class(MESH_OT_torvik_add)
