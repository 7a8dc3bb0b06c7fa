# SPDX-License-Identifier: MIT
"""Renders the pictures of the add-on's shapes (docs/blender-*.png) with Cycles on the CPU.

    blender -b --factory-startup --python python/render_readme_picture.py -- ZIP OUT.png [pair]

Installs the packaged add-on into the running Blender (use a private user folder),
adds four shapes through its operator (or, with `pair`, a helical ring and its mate
through Add Torvik Mate, the ring turned so that its driver turns the mate), and renders
them on a light floor.
"""

import math
import sys

import bpy

ZIP, OUT, *SCENE = sys.argv[sys.argv.index("--") + 1 :]
WIDTH, HEIGHT, SAMPLES = 800, 500, 64

# Operator properties and where each shape stands (metres; tip radius 5 cm).
SHAPES = [
    (dict(type="HELICAL_RING", count=24, big_hole=True), (-0.18, 0.03), (0.20, 0.40, 0.75)),
    (dict(type="HERRINGBONE_DISC", count=16, depth=26.0), (-0.06, -0.03), (0.80, 0.45, 0.15)),
    (dict(type="SPUR_RING", count=12, big_hole=False, crystal=True), (0.06, 0.03), (0.35, 0.60, 0.30)),
    (dict(type="TOOTHED_WIRE", count=16, aspect_rate=0), (0.165, -0.03), (0.70, 0.20, 0.25)),
]


def material(name, colour):
    result = bpy.data.materials.new(name)
    result.use_nodes = True
    shader = result.node_tree.nodes["Principled BSDF"]
    shader.inputs["Base Color"].default_value = (*colour, 1.0)
    shader.inputs["Metallic"].default_value = 0.6
    shader.inputs["Roughness"].default_value = 0.35
    return result


def add_pair(scene):
    """A helical ring of 24 teeth, 2 cm wide, and its mate of 16, of the opposite hand,
    turned a little through the mate's driver."""
    scene.cursor.location = (-0.05, 0.0, 0.0)
    bpy.ops.mesh.torvik_add(type="HELICAL_RING", count=24, big_hole=True, width=0.02)
    wheel = bpy.context.view_layer.objects.active
    wheel.location.z = -min(v.co.z for v in wheel.data.vertices)
    wheel.data.materials.append(material(wheel.name, (0.20, 0.40, 0.75)))
    before = set(bpy.data.objects)
    bpy.ops.mesh.torvik_add_mate(count=16)
    (mate,) = set(bpy.data.objects) - before
    mate.data.materials.append(material(mate.name, (0.80, 0.45, 0.15)))
    wheel.rotation_euler.z = math.radians(5)
    bpy.context.view_layer.update()


def main():
    bpy.ops.preferences.addon_install(filepath=ZIP, overwrite=True)
    bpy.ops.preferences.addon_enable(module="torvik_blender")
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)
    scene = bpy.context.scene

    if SCENE == ["pair"]:
        add_pair(scene)
    else:
        for properties, (x, y), colour in SHAPES:
            scene.cursor.location = (x, y, 0.0)
            bpy.ops.mesh.torvik_add(**{"aspect_rate": 1, "depth": 20.0, "crystal": False, **properties})
            obj = bpy.context.view_layer.objects.active
            obj.location.z = -min(v.co.z for v in obj.data.vertices)  # standing on the floor
            obj.data.materials.append(material(obj.name, colour))

    bpy.ops.mesh.primitive_plane_add(size=4.0, location=(0.0, 0.0, 0.0))
    bpy.context.view_layer.objects.active.data.materials.append(material("Floor", (0.9, 0.9, 0.88)))

    bpy.ops.object.light_add(type="AREA", location=(0.3, -0.4, 0.8))
    light = bpy.context.view_layer.objects.active
    light.data.energy = 30.0
    light.data.size = 0.8
    light.rotation_euler = (math.radians(35), math.radians(15), 0.0)

    # The pair stands around its centre, a little right of the ring's axis, and closer.
    camera_at = (0.0, -0.58, 0.34) if SCENE != ["pair"] else (-0.012, -0.25, 0.16)
    bpy.ops.object.camera_add(location=camera_at, rotation=(math.radians(60), 0.0, 0.0))
    camera = bpy.context.view_layer.objects.active
    camera.data.lens = 50
    scene.camera = camera

    scene.world.use_nodes = True
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.8, 0.82, 0.85, 1.0)
    scene.world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.25

    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = SAMPLES
    scene.cycles.use_denoising = False  # Debian builds Cycles without a denoiser
    scene.cycles.seed = 1
    scene.render.resolution_x, scene.render.resolution_y = WIDTH, HEIGHT
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.filepath = OUT
    bpy.ops.render.render(write_still=True)


main()
