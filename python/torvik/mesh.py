"""Grid to triangle mesh and its measures, by the mesh library of every host of ours.

The work is done by the C++ mesh library through the hosts' library's C interface
(include/torvik/torvik_host.h), so the package's meshes are the command line's:
points with equal coordinates become one vertex (-0.0 and 0.0 are one), triangles
without area are dropped, and the surface is turned so that its signed volume is not
negative: every face points outwards.
"""

import ctypes
from array import array
from dataclasses import dataclass

# The mesh functions' results (include/torvik/torvik_host.h).
_MESH_OK = 0
_MESH_NO_MEMORY = 2


@dataclass(frozen=True)
class Mesh:
    vertices: list  # (x, y, z) doubles, in the order the grid first names them
    triangles: list  # (a, b, c) vertex indices, counter-clockwise seen from outside


@dataclass(frozen=True)
class Measures:
    closed: bool  # every edge used by exactly two triangles, in opposite directions
    edge_count: int
    euler_characteristic: int
    boundary_edges: int  # edges used once
    bad_edges: int  # edges used more than twice, or twice in one direction
    volume: float  # signed; a solid's volume only when closed
    area: float
    bounds: tuple  # ((x, y, z) low, (x, y, z) high)


class _TorvikMesh(ctypes.Structure):
    _fields_ = [
        ("vertices", ctypes.POINTER(ctypes.c_double)),
        ("vertex_count", ctypes.c_size_t),
        ("triangles", ctypes.POINTER(ctypes.c_uint32)),
        ("triangle_count", ctypes.c_size_t),
    ]


class _TorvikMeshMeasures(ctypes.Structure):
    _fields_ = [
        ("closed", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
        ("edge_count", ctypes.c_int64),
        ("euler_characteristic", ctypes.c_int64),
        ("boundary_edges", ctypes.c_int64),
        ("bad_edges", ctypes.c_int64),
        ("volume", ctypes.c_double),
        ("area", ctypes.c_double),
        ("low", ctypes.c_double * 3),
        ("high", ctypes.c_double * 3),
    ]


assert ctypes.sizeof(_TorvikMeshMeasures) == 104


def type_mesh_functions(library):
    """Gives the hosts' library's mesh functions their C types."""
    library.TorvikGridToMesh.argtypes = [
        ctypes.c_int32, ctypes.c_int32, ctypes.c_void_p, ctypes.POINTER(ctypes.POINTER(_TorvikMesh))]
    library.TorvikGridToMesh.restype = ctypes.c_int
    library.TorvikFreeMesh.argtypes = [ctypes.POINTER(_TorvikMesh)]
    library.TorvikFreeMesh.restype = None
    library.TorvikMeasureMesh.argtypes = [
        ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(_TorvikMeshMeasures)]
    library.TorvikMeasureMesh.restype = ctypes.c_int


def _checked(result, what):
    if result == _MESH_NO_MEMORY:
        raise MemoryError(f"{what}: out of memory")
    if result != _MESH_OK:
        raise ValueError(f"{what}: not a grid or mesh the mesh library takes (a point that is not finite?)")


def _library():
    from .module import host_library

    return host_library()


def grid_to_mesh(grid):
    """The grid's surface: consecutive rows and columns form quads of two triangles."""
    library = _library()
    points = array("d", (c for point in grid.points for c in point))
    address = points.buffer_info()[0] if points else None
    made = ctypes.POINTER(_TorvikMesh)()
    _checked(library.TorvikGridToMesh(grid.header.row_count, grid.header.column_count, address,
                                      ctypes.byref(made)), "grid to mesh")
    try:
        m = made.contents
        v = m.vertices[: 3 * m.vertex_count]
        t = m.triangles[: 3 * m.triangle_count]
    finally:
        library.TorvikFreeMesh(made)
    return Mesh([tuple(v[k : k + 3]) for k in range(0, len(v), 3)],
                [tuple(t[k : k + 3]) for k in range(0, len(t), 3)])


def measure(mesh):
    """Whether the mesh is a closed surface turned one way, and its volume, area and bounds."""
    library = _library()
    vertices = array("d", (c for v in mesh.vertices for c in v))
    triangles = array("I", (c for t in mesh.triangles for c in t))  # 4-byte unsigned int on every platform built for
    out = _TorvikMeshMeasures()
    _checked(library.TorvikMeasureMesh(vertices.buffer_info()[0] if vertices else None, len(mesh.vertices),
                                       triangles.buffer_info()[0] if triangles else None, len(mesh.triangles),
                                       ctypes.byref(out)), "measure")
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
