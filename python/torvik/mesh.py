# SPDX-License-Identifier: MIT
"""Grid to triangle mesh, its measures and its files, and the grid's outline as SVG and
DXF, by the mesh library of every host.

The work is done by the C++ mesh library through its C interface
(include/torvik/torvik_mesh.h, libtorvik_mesh.so or torvik_mesh.dll, one of the
package's libraries), so the package's meshes and files are the command line's: points
with equal coordinates become one vertex (-0.0 and 0.0 are one), triangles without area
are dropped, and the surface is turned so that its signed volume is not negative: every
face points outwards. Meshes keep the library's flat arrays; nothing here walks them
point by point unless asked for tuples.
"""

import ctypes
import numbers
import os
from array import array

from . import _native
from ._native import array_address
from .checks import bore_text, face_width, kerf_width, tip_radius as tip_radius_of
from .grid import Grid
from .settings_text import full_settings, settings_record
from .write_checks import checked_before_writing, warning_idle_keywords

# The results and constants of include/torvik/torvik_mesh.h.
_MESH_OK = 0
_MESH_NO_MEMORY = 2
_MESH_EMPTY = 6
_MESH_NO_BORE = 9
_MESH_KERF_TOO_WIDE = 10
_MESH_NO_WIDTH = 11
_BORE_REASON_SIZE = 1024
# Types of the rings, for a grid whose Type is not known: a closed cross-section.
_A_RING = 3
# The Type a mesh of unknown making is sized as: its width spans the wheel's faces.
_A_DISC = 0
_UP_AXES = {"z": 0, "y": 1}
_OUTLINE_FORMATS = (5, 6)  # TORVIK_MESH_FORMAT_SVG, TORVIK_MESH_FORMAT_DXF
_OUTLINE_ANNOTATE = 1
# What the command line puts where a file has room for a comment: the module's name.
_COMMENT = b"Torvik,6"

# The indices are 4-byte unsigned integers on every platform the library is built for.
assert array("I").itemsize == 4


class Mesh:
    """A triangle mesh: `coordinates` (array('d'): x0, y0, z0, x1, ...) and `indices`
    (array('I'): three vertex indices per triangle, counter-clockwise seen from
    outside). `vertices` and `triangles` give the same as lists of tuples.

    Mesh(vertices, triangles) takes sequences of (x, y, z) and of (a, b, c).

    `type` is the module's Type the mesh was made with (grid_to_mesh keeps its grid's),
    or None: it decides what a file's `width` spans (the band's section along the axis,
    else the faces), and the wire takes none.
    """

    __slots__ = ("coordinates", "indices", "type", "_vertices", "_triangles")

    def __init__(self, vertices=(), triangles=()):
        coordinates = array("d")
        for vertex in vertices:
            coordinates.extend(vertex)
        indices = array("I")
        for triangle in triangles:
            indices.extend(triangle)
        self._set(coordinates, indices)

    @classmethod
    def from_arrays(cls, coordinates, indices):
        """A mesh of flat arrays (array('d') and array('I')), kept as they are."""
        mesh = cls.__new__(cls)
        mesh._set(coordinates, indices)
        return mesh

    def _set(self, coordinates, indices):
        if len(coordinates) % 3 or len(indices) % 3:
            raise ValueError("a mesh takes three coordinates per vertex and three indices per triangle")
        self.coordinates = coordinates
        self.indices = indices
        self.type = None
        self._vertices = None
        self._triangles = None

    @property
    def vertex_count(self):
        return len(self.coordinates) // 3

    @property
    def triangle_count(self):
        return len(self.indices) // 3

    @property
    def vertices(self):
        """(x, y, z) of each vertex, in the order the grid first names them."""
        if self._vertices is None:
            values = iter(self.coordinates)
            self._vertices = list(zip(values, values, values))
        return self._vertices

    @property
    def triangles(self):
        """(a, b, c) vertex indices of each triangle, counter-clockwise seen from outside."""
        if self._triangles is None:
            values = iter(self.indices)
            self._triangles = list(zip(values, values, values))
        return self._triangles

    def __eq__(self, other):
        if not isinstance(other, Mesh):
            return NotImplemented
        return self.coordinates == other.coordinates and self.indices == other.indices

    __hash__ = None

    def __repr__(self):
        return f"Mesh(<{self.vertex_count} vertices>, <{self.triangle_count} triangles>)"


class Measures:
    """What TorvikMeasureMesh finds: whether the mesh is closed, its volume, area and bounds."""

    __slots__ = ("closed", "edge_count", "euler_characteristic", "boundary_edges", "bad_edges",
                 "volume", "area", "bounds")

    def __init__(self, closed, edge_count, euler_characteristic, boundary_edges, bad_edges, volume, area,
                 bounds):
        self.closed = closed  # every edge used by exactly two triangles, in opposite directions
        self.edge_count = edge_count
        self.euler_characteristic = euler_characteristic
        self.boundary_edges = boundary_edges  # edges used once
        self.bad_edges = bad_edges  # edges used more than twice, or twice in one direction
        self.volume = volume  # signed; a solid's volume only when closed
        self.area = area
        self.bounds = bounds  # ((x, y, z) low, (x, y, z) high)

    def __eq__(self, other):
        if not isinstance(other, Measures):
            return NotImplemented
        return all(getattr(self, name) == getattr(other, name) for name in self.__slots__)

    __hash__ = None

    def __repr__(self):
        fields = ", ".join(f"{name}={getattr(self, name)!r}" for name in self.__slots__)
        return f"Measures({fields})"


def _library():
    return _native.mesh_library()


def _checked(library, result, what):
    if result == _MESH_OK:
        return
    text = library.TorvikMeshResultText(result).decode("utf-8", "replace")
    if result == _MESH_NO_MEMORY:
        raise MemoryError(f"{what}: {text}")
    raise ValueError(f"{what}: {text}")


def _take_mesh(library, made, type_value=None):
    """The library's mesh copied into arrays, then given back to it; a mesh of the Type
    `type_value`."""
    try:
        m = made.contents
        coordinates = array("d")
        indices = array("I")
        if m.vertex_count:
            coordinates.frombytes(ctypes.string_at(m.vertices, 24 * m.vertex_count))
        if m.triangle_count:
            indices.frombytes(ctypes.string_at(m.triangles, 12 * m.triangle_count))
    finally:
        library.TorvikFreeMesh(made)
    mesh = Mesh.from_arrays(coordinates, indices)
    mesh.type = type_value
    return mesh


def _grid_points(grid):
    points = array("d")
    for point in grid.points:
        points.extend(point)
    return points


def _grid_type(grid):
    """The Type the grid was built with; without one, a disc's or a ring's by its cross-section."""
    known = getattr(grid, "type", None)
    if known is not None:
        return known
    return _A_RING if grid.header.closed_profile else 0


def _bore_of(grid, bore):
    """The bore a grid's meshes and files get: `bore` when given, else the grid's own."""
    chosen = bore if bore is not None else getattr(grid, "bore", None)
    return chosen, bore_text(chosen)


def _no_bore(library, result, bore, reason, what):
    if result == _MESH_NO_BORE:
        raise ValueError(f"bore {bore}: {reason.value.decode('utf-8', 'replace')}")
    _checked(library, result, what)


def bored_mesh(grid, bore, radial_scale):
    """The grid's mesh with `bore` (torvik --bore's SHAPE) straight through it, at
    `radial_scale` millimetres per module unit across the axis (a tip radius R mm is
    R / TIP_RADIUS): the mesh torvik --bore writes. Raises ValueError with torvik's
    reason when the wheel cannot take the bore."""
    library = _library()
    encoded = bore_text(bore)
    made = ctypes.POINTER(_native.MeshArrays)()
    reason = ctypes.create_string_buffer(_BORE_REASON_SIZE)
    points = _grid_points(grid)
    result = library.TorvikGridToBoredMesh(_grid_type(grid), grid.header.row_count, grid.header.column_count,
                                           array_address(points), encoded, float(radial_scale), reason,
                                           _BORE_REASON_SIZE, ctypes.byref(made))
    _no_bore(library, result, bore, reason, "grid to mesh")
    return _take_mesh(library, made, getattr(grid, "type", None))


def grid_to_mesh(grid, *, scale=50.0):
    """The grid's surface: consecutive rows and columns form quads of two triangles.

    A grid the module made is read from the module's buffer as it is. A grid built
    with a bore (Module.build's `bore`) gets it, at a tip radius of `scale` mm. Raises
    ValueError for a grid with a point that is not finite, and with torvik's reason
    for a bore the wheel cannot take.
    """
    if getattr(grid, "bore", None) is not None:
        return bored_mesh(grid, grid.bore, tip_radius_of(scale) / _native.module_geometry().outer_radius)
    library = _library()
    made = ctypes.POINTER(_native.MeshArrays)()
    buffer = grid.buffer if isinstance(grid, Grid) else None
    if buffer is not None:
        result = library.TorvikMeshFromBuffer(ctypes.addressof(buffer), ctypes.sizeof(buffer), ctypes.byref(made))
    else:
        points = array("d")
        for point in grid.points:
            points.extend(point)
        result = library.TorvikGridToMesh(grid.header.row_count, grid.header.column_count, array_address(points),
                                          ctypes.byref(made))
    _checked(library, result, "grid to mesh")
    return _take_mesh(library, made, getattr(grid, "type", None))


def measure(mesh):
    """Whether the mesh is a closed surface turned one way, and its volume, area and bounds."""
    library = _library()
    out = _native.MeshMeasures()
    _checked(library, library.TorvikMeasureMesh(array_address(mesh.coordinates), mesh.vertex_count,
                                                array_address(mesh.indices), mesh.triangle_count, ctypes.byref(out)),
             "measure")
    return Measures(
        closed=bool(out.closed),
        edge_count=out.edge_count,
        euler_characteristic=out.euler_characteristic,
        boundary_edges=out.boundary_edges,
        bad_edges=out.bad_edges,
        volume=out.volume,
        area=out.area,
        bounds=(tuple(out.low), tuple(out.high)),
    )


def surface_advice(settings, mesh, measures=None):
    """Why the surface `mesh` that the module made from `settings` (a dict of
    Module.build's keywords; those not given are build's defaults) has no face or is
    open, and what would close it, in the one line every host of ours prints; "" for a
    closed surface. `measures` are measure(mesh), when they are at hand."""
    record = settings_record(full_settings(settings))
    counts = (0, 0, 0)
    if mesh.triangle_count:
        found = measure(mesh) if measures is None else measures
        counts = (mesh.triangle_count, found.boundary_edges, found.bad_edges)
    return _native.host_text("TorvikSurfaceAdvice", ctypes.byref(record), *counts)


def _up_axis(up):
    axis = _UP_AXES.get(up) if isinstance(up, str) else None
    if axis is None:
        raise ValueError(f"up must be 'z' or 'y', not {up!r}")
    return axis


def smoothing_shows(mesh, sharp_angle):
    """Whether smooth shading with edges sharper than `sharp_angle` radians kept sharp
    (auto-smooth) shows anything flat shading does not: True when some edge joins two
    faces that are not in one plane at that angle or less."""
    library = _library()
    if isinstance(sharp_angle, bool) or not isinstance(sharp_angle, numbers.Real):
        raise TypeError(f"sharp_angle must be a number of radians, not {type(sharp_angle).__name__}")
    shows = ctypes.c_int32()
    _checked(library, library.TorvikMeshSmoothingShows(array_address(mesh.coordinates), mesh.vertex_count,
                                                       array_address(mesh.indices), mesh.triangle_count,
                                                       float(sharp_angle), ctypes.byref(shows)),
             "smoothing")
    return bool(shows.value)


def _sized_type(mesh_or_grid):
    """The Type a width is sized for: the one the mesh or grid was made with, else a disc's."""
    known = getattr(mesh_or_grid, "type", None)
    return _A_DISC if known is None else known


def _width_checked(library, result, reason, what):
    if result == _MESH_NO_WIDTH:
        raise ValueError(reason.value.decode("utf-8", "replace"))
    _checked(library, result, what)


def positions(mesh, tip_radius, up="z", width=None):
    """The vertices as the files carry them, array('f') of x0, y0, z0, x1, ...: scaled so
    that the module's tip radius becomes `tip_radius`, turned so that the wheel's axis
    is `up` ("z" or "y"), each coordinate rounded to the nearest float. With a `width`,
    the shape is that many millimetres along its axis, as `torvik --width` makes it (its
    radius still scaled to `tip_radius`): the band's section (mesh.type 6), else the
    wheel's faces; None keeps the module's proportions. A width on the wire (Type 7),
    whose section is round, raises ValueError with torvik's reason.
    """
    library = _library()
    axis = _up_axis(up)
    radius = tip_radius_of(tip_radius)
    extent = face_width(width)
    out = array("f", bytes(4 * len(mesh.coordinates)))
    reason = ctypes.create_string_buffer(_BORE_REASON_SIZE)
    result = library.TorvikMeshPositionsOfType(array_address(mesh.coordinates), mesh.vertex_count, _sized_type(mesh),
                                               radius, extent, axis, array_address(out), len(out), reason,
                                               _BORE_REASON_SIZE)
    _width_checked(library, result, reason, "positions")
    return out


def _outline_file(library, grid, file_format, radius, annotate, made, bore=None, kerf=0.0, reason=None):
    """The library's outline file of the grid into `made`: the module's buffer as it is,
    or the grid's points; with a bore, the bore its inner loop; with a kerf, the beam's
    path, why it cannot be made into `reason`."""
    flags = _OUTLINE_ANNOTATE if annotate else 0
    if bore is not None:
        points = _grid_points(grid)
        result = library.TorvikGridOutlineFileBytesBoredKerf(
            _grid_type(grid), grid.header.row_count, grid.header.column_count, array_address(points),
            bore_text(bore), file_format, radius, kerf, flags, _COMMENT, reason, len(reason), ctypes.byref(made))
        if result == _MESH_NO_BORE:
            raise ValueError(f"bore {bore}: {reason.value.decode('utf-8', 'replace')}")
        return result
    buffer = grid.buffer if isinstance(grid, Grid) else None
    if buffer is not None:
        return library.TorvikMeshOutlineFileBytesKerf(ctypes.addressof(buffer), ctypes.sizeof(buffer), file_format,
                                                      radius, kerf, flags, _COMMENT, ctypes.byref(made), reason,
                                                      len(reason))
    points = array("d")
    for point in grid.points:
        points.extend(point)
    header = grid.header
    return library.TorvikGridOutlineFileBytesKerf(header.row_count, header.column_count,
                                                  int(bool(header.closed_profile)), array_address(points), file_format,
                                                  radius, kerf, flags, _COMMENT, ctypes.byref(made), reason,
                                                  len(reason))


@warning_idle_keywords
def file_bytes(mesh_or_grid, file_name, scale=50.0, up="z", *, width=None, annotate=False, bore=None,
               kerf=0.0):
    """The bytes `torvik -o FILE --scale SCALE --up UP` writes for this mesh (or the
    mesh of this grid), in the format of `file_name`'s extension (.stl, .obj, .ply,
    .glb or .3mf, in any case); with a `width` in millimetres, those of `--width WIDTH`
    too, for the shape of the Type the mesh or grid was made with (the band's section
    along the axis; a Mesh of unknown making is sized as a wheel).

    For .svg and .dxf, the grid's outline seen along the axis in millimetres, for
    laser cutters and CNC routers (`torvik -o FILE --scale SCALE`, and --annotate with
    `annotate`): outlines come from the grid's rows, so they take a Grid, not a Mesh
    (TypeError), and neither `up` nor `width` changes them. A `kerf` in millimetres
    makes them the path of a cutting beam that wide (`--kerf KERF`): the outer loop
    kerf / 2 outwards, every bore kerf / 2 inwards (a shaft bore's too, as
    `--bore SHAPE --kerf KERF`), so that the part cut is the part.

    With a `bore` (torvik --bore's SHAPE; by default the grid's own, Module.build's
    `bore`), the mesh and the outline get that shaft bore, as `torvik --bore` gives it:
    a bore goes through the module's grid, so it too takes a Grid (TypeError).

    Raises ValueError for another extension, an empty surface, an outline that does
    not close (more teeth than the grid closes), a scale or width that is not a
    positive number or that takes a point beyond the float range, a width on the wire
    (whose section is round: torvik's reason), an up axis other than "z" or "y", a
    bore the wheel cannot take (with torvik's reason), a kerf that is negative or that
    no tool path takes (one that closes a bore or a gap between the
    teeth: the reason torvik gives).
    """
    library = _library()
    name = os.fspath(file_name)
    encoded = os.fsencode(name)
    file_format = library.TorvikMeshFormatOf(encoded) if b"\0" not in encoded else -1
    if file_format < 0:
        raise ValueError(f"unknown output format for {name} (use .stl, .obj, .ply, .glb, .3mf, .svg or .dxf)")
    axis = _up_axis(up)
    radius = tip_radius_of(scale)
    if not isinstance(annotate, bool):
        raise TypeError(f"annotate must be a bool, not {type(annotate).__name__}")
    extent = face_width(width)
    beam = kerf_width(kerf)
    if isinstance(mesh_or_grid, Mesh) and bore is not None:
        raise TypeError("a bore goes through the module's grid, not through a mesh: pass the Grid")
    chosen_bore = None if isinstance(mesh_or_grid, Mesh) else _bore_of(mesh_or_grid, bore)[0]
    reason = ctypes.create_string_buffer(_BORE_REASON_SIZE)
    if extent:
        # torvik refuses a width the shape takes none of whatever it writes, its outlines too.
        _width_checked(library, library.TorvikMeshPositionsOfType(None, 0, _sized_type(mesh_or_grid), radius,
                                                                  extent, axis, None, 0, reason, len(reason)),
                       reason, f"no file {name}")
    made = ctypes.POINTER(_native.MeshFile)()
    if file_format in _OUTLINE_FORMATS:
        if isinstance(mesh_or_grid, Mesh):
            raise TypeError(f"an outline ({name}) is made from the module's grid, not from a mesh: pass the Grid")
        result = _outline_file(library, mesh_or_grid, file_format, radius, annotate, made, chosen_bore, beam,
                               reason)
        if result == _MESH_KERF_TOO_WIDE:
            raise ValueError(f"no file {name}: {reason.value.decode('utf-8', 'replace')}")
    elif chosen_bore is not None:
        mesh = bored_mesh(mesh_or_grid, chosen_bore, radius / _native.module_geometry().outer_radius)
    else:
        mesh = mesh_or_grid if isinstance(mesh_or_grid, Mesh) else grid_to_mesh(mesh_or_grid)
    if file_format not in _OUTLINE_FORMATS:
        result = library.TorvikMeshFileBytesOfType(array_address(mesh.coordinates), mesh.vertex_count,
                                                   array_address(mesh.indices), mesh.triangle_count, file_format,
                                                   _sized_type(mesh), radius, extent, axis, _COMMENT,
                                                   ctypes.byref(made), reason, len(reason))
    _width_checked(library, result, reason, f"no file {name}")
    try:
        return ctypes.string_at(made.contents.bytes, made.contents.size)
    finally:
        library.TorvikFreeMeshFile(made)


@checked_before_writing
def write(mesh_or_grid, path, scale=50.0, up="z", *, width=None, annotate=False, bore=None, kerf=0.0):
    """Writes the mesh (or the mesh of this grid) to `path` as `torvik -o PATH` does:
    the format from the extension, `scale` the tip radius in millimetres, `up` the
    axis the wheel's axis becomes in .stl, .obj and .ply (.glb is Y up and .3mf Z up
    whatever it says), `width` the face width in millimetres, the wheel's extent along
    its axis, as `--width` (the band's section; None: as tall as the module's
    proportions make it). A .svg
    or .dxf path gets the grid's outline (see file_bytes), with `annotate` as
    --annotate, `bore` --bore's shaft bore (see file_bytes) and `kerf` --kerf. The file
    appears whole or not at all, as torvik's: written without a name (or under a short temporary name
    beside `path`) and then renamed onto it, in one call of the hosts' library, which
    also removes what a killed writer left there. A file it replaces keeps its
    permissions. Raises as file_bytes does, and OSError when the file cannot be written.
    """
    data = file_bytes(mesh_or_grid, path, scale, up, width=width, annotate=annotate, bore=bore, kerf=kerf)
    _native.write_file(os.fspath(path), data)
