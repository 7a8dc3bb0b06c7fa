# SPDX-License-Identifier: MIT
"""The eight profile types, their names, when the wheel's grid closes, and the module's
geometry numbers."""

from . import _native
from ._record import FrozenRecord
from .checks import check_flag, check_int32

SPUR_DISC = 0
HELICAL_DISC = 1
HERRINGBONE_DISC = 2
SPUR_RING = 3
HELICAL_RING = 4
HERRINGBONE_RING = 5
TOOTHED_BAND = 6
TOOTHED_WIRE = 7

# Identifier and value of each profile type, in the order of the values; TYPES adds the
# name a user reads, the hosts' library's.
_TYPE_VALUES = (
    ("SPUR_DISC", SPUR_DISC),
    ("HELICAL_DISC", HELICAL_DISC),
    ("HERRINGBONE_DISC", HERRINGBONE_DISC),
    ("SPUR_RING", SPUR_RING),
    ("HELICAL_RING", HELICAL_RING),
    ("HERRINGBONE_RING", HERRINGBONE_RING),
    ("TOOTHED_BAND", TOOTHED_BAND),
    ("TOOTHED_WIRE", TOOTHED_WIRE),
)
_types = None


def _named_types():
    """TYPES: (identifier, value, name) of each profile type, made once."""
    global _types
    if _types is None:
        _types = tuple((identifier, value, _native.shape_title(value)) for identifier, value in _TYPE_VALUES)
    return _types


class ModuleGeometry(FrozenRecord):
    """The module's geometry, in the unit of its points, as the hosts' library gives it:
    outer_radius, the tooth tips' radius (TIP_RADIUS); bottom_z and top_z, the faces'
    heights; depth_units, Depth per unit (the roots lie at outer_radius - Depth /
    depth_units); axis_depth, the Depth that puts the roots on the axis. Floats."""

    FIELDS = __match_args__ = ("outer_radius", "bottom_z", "top_z", "depth_units", "axis_depth")


def module_geometry():
    """The module's geometry numbers (a ModuleGeometry), from the hosts' library."""
    g = _native.module_geometry()
    return ModuleGeometry(g.outer_radius, g.bottom_z, g.top_z, g.depth_units, g.axis_depth)


def row_count(aspect_rate):
    """The number of grid rows the module makes for `aspect_rate` (an int)."""
    return _native.grid_shape(check_int32("aspect_rate", aspect_rate), 0, False).row_count


def most_closing_teeth(aspect_rate, crystal):
    """The largest tooth count whose wheel the grid of `aspect_rate` (an int) still
    closes, faceted or not (`crystal`, a bool): 32 or 16 teeth, half as many faceted."""
    shape = _native.grid_shape(check_int32("aspect_rate", aspect_rate), 0, check_flag("crystal", crystal))
    return shape.closing_teeth


def type_name(value):
    """The user's name of a profile type, or a description of a value outside 0 to 7."""
    for _identifier, number, name in _named_types():
        if number == value:
            return name
    return f"Type {value}"


# The hosts' library's answers, asked for when they are first used, so that importing
# the package loads no native file.
_LAZY = {
    "TIP_RADIUS": lambda: _native.module_geometry().outer_radius,
    "TYPES": _named_types,
    "ROWS_FOR_ASPECT_RATE_1": lambda: row_count(1),
    "ROWS_OTHERWISE": lambda: row_count(0),
}


def __getattr__(name):
    made = _LAZY.get(name)
    if made is None:
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
    return made()
