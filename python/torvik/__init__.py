# SPDX-License-Identifier: MIT
"""Toothed wheels, bands and wires from the Torvik module, for any Python program.

    import torvik
    module = torvik.Module()          # the Torvik.kvp packaged for this platform
    grid = module.build(type=torvik.HELICAL_RING, count=16)
    mesh = torvik.grid_to_mesh(grid)  # welded, oriented triangles
    torvik.write(mesh, "wheel.stl")   # the bytes `torvik -o wheel.stl` writes
    torvik.write(grid, "wheel.svg")   # its outline, for a laser cutter (also .dxf)
    torvik.write(mesh, "wheel.stl", width=20)   # the bytes of `torvik -o wheel.stl --width 20`
    mate = module.mate(dict(type=torvik.HELICAL_RING, count=16), 12)  # as `torvik --mate 12`

Standard library only (ctypes); numpy is used by Grid.flat() when it is installed.
"""

from .errors import MateUnavailableError, ModuleFileError, ModuleNameError, SettingsFileError, TorvikError
from .grid import Grid, Header
from .mesh import (Measures, Mesh, bored_mesh, file_bytes, grid_to_mesh, measure, positions, smoothing_shows, surface_advice,
                   write)
from ._native import packaged_module_path
from .module import PLUGIN_NAME, Module
from .parts import Mate, MatePlan, place_mesh, plan_mate
from . import shapes
from .settings_text import depth_text, settings_text
from .shapes import (
    HELICAL_DISC,
    HELICAL_RING,
    HERRINGBONE_DISC,
    HERRINGBONE_RING,
    SPUR_DISC,
    SPUR_RING,
    TOOTHED_BAND,
    TOOTHED_WIRE,
    ModuleGeometry,
    module_geometry,
    most_closing_teeth,
    row_count,
    type_name,
)

__all__ = [
    "Grid", "Header", "Mate", "MatePlan", "MateUnavailableError", "Measures", "Mesh", "Module",
    "ModuleFileError", "ModuleGeometry", "ModuleNameError",
    "PLUGIN_NAME", "SettingsFileError", "TorvikError", "TIP_RADIUS", "TYPES",
    "SPUR_DISC", "HELICAL_DISC", "HERRINGBONE_DISC", "SPUR_RING", "HELICAL_RING",
    "HERRINGBONE_RING", "TOOTHED_BAND", "TOOTHED_WIRE",
    "bored_mesh", "depth_text", "file_bytes", "grid_to_mesh", "measure", "module_geometry", "most_closing_teeth",
    "packaged_module_path", "place_mesh", "plan_mate", "positions", "row_count", "settings_text", "smoothing_shows",
    "surface_advice", "type_name", "write",
]


def __getattr__(name):
    # TIP_RADIUS and TYPES are the hosts' library's, which is loaded when one is first
    # asked for, so that importing the package needs no native file.
    if name in ("TIP_RADIUS", "TYPES"):
        return getattr(shapes, name)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
