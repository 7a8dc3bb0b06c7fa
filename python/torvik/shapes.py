"""The eight profile types, their names, when the wheel's grid closes, and the module's
geometry numbers."""

from dataclasses import dataclass

from . import _native

SPUR_DISC = 0
HELICAL_DISC = 1
HERRINGBONE_DISC = 2
SPUR_RING = 3
HELICAL_RING = 4
HERRINGBONE_RING = 5
TOOTHED_BAND = 6
TOOTHED_WIRE = 7

# Identifier, value and the name a user reads, in the order of the values.
TYPES = (
    ("SPUR_DISC", SPUR_DISC, "Spur disc"),
    ("HELICAL_DISC", HELICAL_DISC, "Helical disc"),
    ("HERRINGBONE_DISC", HERRINGBONE_DISC, "Herringbone disc"),
    ("SPUR_RING", SPUR_RING, "Spur ring"),
    ("HELICAL_RING", HELICAL_RING, "Helical ring"),
    ("HERRINGBONE_RING", HERRINGBONE_RING, "Herringbone ring"),
    ("TOOTHED_BAND", TOOTHED_BAND, "Toothed band"),
    ("TOOTHED_WIRE", TOOTHED_WIRE, "Toothed wire"),
)



@dataclass(frozen=True)
class ModuleGeometry:
    """The module's geometry, in the unit of its points, as the hosts' library gives it."""

    outer_radius: float  # the tooth tips' radius: TIP_RADIUS
    bottom_z: float  # the faces' heights
    top_z: float
    depth_units: float  # Depth per unit: the roots lie at outer_radius - Depth / depth_units
    axis_depth: float  # the Depth that puts the roots on the axis


def module_geometry():
    """The module's geometry numbers (a ModuleGeometry), from the hosts' library."""
    g = _native.module_geometry()
    return ModuleGeometry(g.outer_radius, g.bottom_z, g.top_z, g.depth_units, g.axis_depth)


def __getattr__(name):
    # TIP_RADIUS is the hosts' library's, which is loaded when it is first asked for.
    if name == "TIP_RADIUS":
        return _native.module_geometry().outer_radius
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")

ROWS_FOR_ASPECT_RATE_1 = 129
ROWS_OTHERWISE = 65


def row_count(aspect_rate):
    """The number of grid rows the module makes for `aspect_rate`."""
    return ROWS_FOR_ASPECT_RATE_1 if aspect_rate == 1 else ROWS_OTHERWISE


def most_closing_teeth(aspect_rate, crystal):
    """The largest tooth count whose wheel the grid still closes.

    One tooth takes four row steps and a faceted wheel steps two rows at a time, so
    128 row steps hold 32 teeth (16 faceted) and 64 hold 16 (8 faceted).
    """
    steps = row_count(aspect_rate) - 1
    return steps // (8 if crystal else 4)


def type_name(value):
    """The user's name of a profile type, or a description of a value outside 0 to 7."""
    for _identifier, number, name in TYPES:
        if number == value:
            return name
    return f"Type {value}"
