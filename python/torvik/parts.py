# SPDX-License-Identifier: MIT
"""A wheel's mate, by the parts library of every host.

The parts library (include/torvik/torvik_parts.h, libtorvik_parts.so or
torvik_parts.dll, one of the package's libraries) finds what `torvik --mate COUNT`
finds: the mate's settings, of the opposite hand for a twisted wheel, the phase that
lets the teeth interleave and the smallest centre distance at which the two solids
never overlap while they turn, proven with exact predicates. Sizes are in
millimetres, angles in radians. Where the package has no parts library, the mate
raises MateUnavailableError.
"""

import ctypes
import numbers
import operator
from array import array

from . import _native
from ._native import array_address
from .checks import INT64_MAX, INT64_MIN, bore_text, face_width, int_text, tip_radius
from .mesh import Mesh, bored_mesh, grid_to_mesh, measure
from .settings_text import full_settings, settings_record

# The results of include/torvik/torvik_parts.h.
_PARTS_OK = 0
_PARTS_NO_MEMORY = 2
_PARTS_REFUSED = 3
_PARTS_NOT_PROVEN = 4
_REASON_SIZE = 512


def _library():
    return _native.parts_library()


def _checked(result, what):
    if result == _PARTS_OK:
        return
    text = _library().TorvikPartsResultText(result).decode("utf-8", "replace")
    if result == _PARTS_NO_MEMORY:
        raise MemoryError(f"{what}: {text}")
    raise ValueError(f"{what}: {text}")


def _mate_count(count):
    if isinstance(count, bool) or not isinstance(count, int):
        raise TypeError(f"the mate's count must be an int, not {type(count).__name__}")
    count = operator.index(count)  # a plain int, whatever the subclass
    # ctypes would wrap a count beyond int64 into one the library takes.
    if not INT64_MIN <= count <= INT64_MAX:
        raise ValueError(f"no mate: a mate of {int_text(count)} teeth has none: its count is out of range")
    return count


class MatePlan:
    """The mate of a wheel before it is placed: its settings, for Module.build; of the
    opposite hand (`mirrored`) for a helical or herringbone wheel; `ratio` its turns per
    turn of the first; `tooth_depth`, `first_tip`, `mate_tip`, `first_pitch_radius` and
    `mate_pitch_radius` in millimetres; `first_scale` and `scale` the millimetres per
    module unit across each wheel's axis and along it."""

    def __init__(self, first_settings, first_scale, plan):
        self.first_settings = first_settings
        self.first_scale = (first_scale.radial, first_scale.axial)
        s = plan.settings
        self.settings = {"aspect_rate": s.aspect_rate, "type": s.type, "count": s.count, "depth": s.depth,
                         "crystal": bool(s.crystal), "big_hole": bool(s.big_hole)}
        self.depth_text = plan.depth_text.decode("ascii")
        self.scale = (plan.scale.radial, plan.scale.axial)
        self.mirrored = bool(plan.mirrored)
        self.ratio = plan.ratio
        self.tooth_depth = plan.depth
        self.first_tip = plan.first_tip
        self.mate_tip = plan.mate_tip
        self.first_pitch_radius = plan.first_pitch_radius
        self.mate_pitch_radius = plan.mate_pitch_radius
        self._plan = plan
        self._first = settings_record(first_settings)
        self._first_scale = first_scale

    def __repr__(self):
        return f"torvik.MatePlan(<{self.settings['count']} teeth, ratio {self.ratio:g}>)"


def plan_mate(settings, count, scale=50.0, width=None):
    """The mate of `count` teeth of the wheel of `settings` (a dict of Module.build's
    keywords; those not given are build's defaults) with tips at `scale` mm and a face
    width of `width` mm (None: the module's proportions), as `torvik --mate COUNT`
    plans it. Raises ValueError with the library's reason when the wheel has no such
    mate (the band, the wire, a count below 1, a wheel or mate that does not close,
    teeth too shallow to mesh), MateUnavailableError where there is no parts library.
    """
    library = _library()
    first = full_settings(settings)
    teeth = _mate_count(count)
    first_scale = _native.WheelScale()
    _checked(library.TorvikScaleOf(tip_radius(scale), face_width(width), ctypes.byref(first_scale)), "scale")
    plan = _native.MatePlan()
    reason = ctypes.create_string_buffer(_REASON_SIZE)
    result = library.TorvikPlanMate(ctypes.byref(settings_record(first)), ctypes.byref(first_scale), teeth,
                                    ctypes.byref(plan), reason, _REASON_SIZE)
    if result == _PARTS_REFUSED:
        raise ValueError(f"no mate: {reason.value.decode('utf-8', 'replace')}")
    _checked(result, "no mate")
    return MatePlan(first, first_scale, plan)


def place_mesh(mesh, scale, mirrored=False, turn=0.0, offset_x=0.0):
    """The module's `mesh` where a part stands, as the parts library places it: scaled
    by `scale` (radial, axial millimetres per module unit), mirrored (y -> -y, each
    triangle turned round so that its faces still point outwards), turned by `turn`
    radians about its axis and moved `offset_x` mm along X."""
    library = _library()
    vertices = array("d", bytes(8 * len(mesh.coordinates)))
    indices = array("I", bytes(4 * len(mesh.indices)))
    radial, axial = scale
    _checked(library.TorvikPlaceMesh(array_address(mesh.coordinates), mesh.vertex_count, array_address(mesh.indices),
                                     mesh.triangle_count, ctypes.byref(_native.WheelScale(radial, axial)),
                                     int(bool(mirrored)), float(turn), float(offset_x), array_address(vertices),
                                     len(vertices), array_address(indices), len(indices)), "place")
    return Mesh.from_arrays(vertices, indices)


class Mate(MatePlan):
    """A wheel's mate where it stands, as `torvik --info --mate COUNT` reports it: the
    plan's facts, and `centre_distance` (mm between the axes; the mate's axis stands at
    (centre_distance, 0)), `phase` (radians: the mate's turn at rest; once the first
    has turned by a, the mate stands turned by phase - ratio * a), `engagement` (a
    share of the tooth depth), `clearance` (mm: the smallest gap found), `missed_motion`
    (mm: what the checks can miss; every gap found exceeds it), `poses` per pitch and
    `heights`. With a fit asked (`clearance`, `backlash` of mate()), as --info's
    backlash and fit lines: `backlash` (mm of arc on the first's pitch circle: its play
    found at the tightest pose, the mate held still), `growth` (mm: the centre distance
    over the pair with neither) and `fit_tight` (the clearance or the backlash found
    within max(0.01 mm, 5 %) of what was asked); without one, None. `first_grid`,
    `grid`, `first_mesh` and `mesh` are both wheels in the module's units."""

    def __init__(self, plan, meshing, first_grid, first_mesh, grid, mesh, found=None):
        self.__dict__.update(plan.__dict__)
        self.centre_distance = meshing.centre_distance
        self.phase = meshing.phase
        self.engagement = meshing.engagement
        self.clearance = meshing.clearance
        self.missed_motion = meshing.missed_motion
        self.poses = meshing.poses
        self.heights = meshing.heights
        self.backlash = found.backlash if found else None
        self.growth = found.growth if found else None
        self.fit_tight = bool(found.tight) if found else None
        self.first_grid, self.first_mesh, self.grid, self.mesh = first_grid, first_mesh, grid, mesh

    def first_placed(self):
        """The first wheel in millimetres, at rest about the Z axis."""
        return place_mesh(self.first_mesh, self.first_scale)

    def placed(self, turn=None, offset_x=None):
        """The mate in millimetres, mirrored when of the opposite hand, turned by `turn`
        (default: its phase) and its axis at `offset_x` on X (default: the centre
        distance): as `torvik --mate` writes it beside the first at rest."""
        return place_mesh(self.mesh, self.scale, self.mirrored, self.phase if turn is None else turn,
                          self.centre_distance if offset_x is None else offset_x)

    def __repr__(self):
        return (f"torvik.Mate(<{self.settings['count']} teeth, centre distance {self.centre_distance:.3f} mm, "
                f"engagement {100 * self.engagement:.1f} %>)")


def _fit_millimetres(value, name):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a number of millimetres, not {type(value).__name__}")
    return float(value)  # the parts library judges its range, in the command line's words


def mate(module, settings, count, scale=50.0, width=None, clearance=0.0, backlash=0.0, *, bore=None,
         mate_bore=None):
    """The mate of `count` teeth of the wheel of `settings` (Module.build's keywords),
    built by `module` and placed beside it: plan_mate's plan, both wheels built and
    meshed, and where the mate stands, proven clear. `clearance` and `backlash` (mm, as
    `torvik --clearance --backlash`) ask every gap at every pose to be at least
    `clearance` and the first to turn at least `backlash` of arc on its pitch circle
    from flank to flank with the mate held still; the mate then stands out as far as
    the two need. With `bore` and `mate_bore` (torvik --bore's SHAPE) the first's and the
    mate's meshes get those shaft bores once the mate is placed, as `torvik --bore
    --mate-bore` gives them. Raises ValueError with the reason when there is no such
    mate, its place cannot be proven clear, a clearance or backlash is not finite, below
    0, or more than any centre distance gives before the teeth part (naming the largest
    that works), or a wheel cannot take its bore.
    """
    bore_text(bore)
    bore_text(mate_bore, "mate_bore")
    fit = _native.Fit(ctypes.sizeof(_native.Fit), 0, _fit_millimetres(clearance, "clearance"),
                      _fit_millimetres(backlash, "backlash"))
    plan = plan_mate(settings, count, scale, width)
    teeth = f"{plan.settings['count']} teeth"
    first_grid = module.build(**plan.first_settings)
    first_mesh = grid_to_mesh(first_grid)
    grid = module.build(**{**plan.settings, "depth": plan.settings["depth"]})
    mate_mesh = grid_to_mesh(grid)
    if not first_mesh.triangle_count or not measure(first_mesh).closed:
        raise ValueError("no mate: the wheel is open, and a mate needs a closed one")
    if not mate_mesh.triangle_count or not measure(mate_mesh).closed:
        raise ValueError(f"no mate: the mate of {teeth} is open")
    library = _library()
    meshing = _native.Meshing()
    found = _native.FitFound(ctypes.sizeof(_native.FitFound))
    reason = ctypes.create_string_buffer(_REASON_SIZE)
    result = library.TorvikMeshPairFit(ctypes.byref(plan._first), ctypes.byref(plan._first_scale),
                                       ctypes.byref(plan._plan), array_address(first_mesh.coordinates),
                                       first_mesh.vertex_count, array_address(first_mesh.indices),
                                       first_mesh.triangle_count, array_address(mate_mesh.coordinates),
                                       mate_mesh.vertex_count, array_address(mate_mesh.indices),
                                       mate_mesh.triangle_count, ctypes.byref(fit), ctypes.byref(meshing),
                                       ctypes.byref(found), reason, _REASON_SIZE)
    if result == _PARTS_REFUSED:
        raise ValueError(f"no mate: {reason.value.decode('utf-8', 'replace')}")
    if result == _PARTS_NOT_PROVEN:
        raise ValueError(f"no mate: the mate of {teeth} could not be proven to clear the wheel")
    _checked(result, "no mate")
    # The proof meets the teeth alone; the bores go through after, at each wheel's scale.
    first_grid.type, grid.type = plan.first_settings.get("type", 0), plan.settings["type"]
    if bore is not None:
        first_grid.bore = bore
        first_mesh = bored_mesh(first_grid, bore, plan.first_scale[0])
    if mate_bore is not None:
        grid.bore = mate_bore
        try:
            mate_mesh = bored_mesh(grid, mate_bore, plan.scale[0])
        except ValueError as refused:
            raise ValueError(f"mate_{refused}") from None
    asked = fit.clearance > 0 or fit.backlash > 0
    return Mate(plan, meshing, first_grid, first_mesh, grid, mate_mesh, found if asked else None)
