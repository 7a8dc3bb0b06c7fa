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

import importlib
import sys
import types

# Where each public name lives. `import torvik` runs none of these modules: each is
# imported when one of its names is first asked for (__getattr__ below), so that
# importing the package costs next to nothing and a script pays for ctypes, the
# libraries' types and the checks when it first reaches for them.
_HOMES = {
    "errors": ("MateUnavailableError", "ModuleFileError", "ModuleNameError", "SettingsFileError", "TorvikError"),
    "grid": ("Grid", "Header"),
    "mesh": ("Measures", "Mesh", "file_bytes", "grid_to_mesh", "measure", "positions", "smoothing_shows",
             "surface_advice", "write",
             # Shaft bores.
             "bored_mesh"),
    "_native": ("packaged_module_path",),
    "module": ("PLUGIN_NAME", "Module"),
    "parts": ("Mate", "MatePlan", "place_mesh", "plan_mate"),
    "settings_text": ("depth_text", "settings_text"),
    "shapes": ("HELICAL_DISC", "HELICAL_RING", "HERRINGBONE_DISC", "HERRINGBONE_RING", "SPUR_DISC", "SPUR_RING",
               "TOOTHED_BAND", "TOOTHED_WIRE", "ModuleGeometry", "module_geometry", "most_closing_teeth",
               "row_count", "type_name"),
}
_HOME_OF = {name: home for home, names in _HOMES.items() for name in names}
# The package's own modules, reached as attributes of the package as ever (torvik.mesh).
_SUBMODULES = ("checks", "errors", "grid", "mesh", "_native", "module", "parts", "settings_text", "shapes")
# The hosts' library's answers, asked of torvik.shapes at every use: the library is
# loaded when one is first asked for.
_NATIVE_ANSWERS = ("TIP_RADIUS", "TYPES")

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
    if name in _NATIVE_ANSWERS:
        return getattr(importlib.import_module(".shapes", __name__), name)
    home = _HOME_OF.get(name)
    if home is None:
        if name in _SUBMODULES:
            return importlib.import_module(f".{name}", __name__)
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
    value = getattr(importlib.import_module(f".{home}", __name__), name)
    globals()[name] = value  # found here from now on, without this function
    return value


def __dir__():
    return sorted(set(globals()) | set(__all__) | set(_SUBMODULES))


class _Package(types.ModuleType):
    """The package's module object. Importing a submodule names it in its package, and
    one submodule's name is also a function's: torvik.settings_text stays the function,
    whichever import of its module comes first."""

    def __setattr__(self, name, value):
        if name == "settings_text" and isinstance(value, types.ModuleType):
            value = value.settings_text
        super().__setattr__(name, value)


sys.modules[__name__].__class__ = _Package
