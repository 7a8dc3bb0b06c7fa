"""Grid to triangle mesh, by the same rules as the command-line host.

Points with equal coordinates become one vertex before anything is rounded (compared
by bit pattern after adding +0.0, so -0.0 and 0.0 are one and nothing else merges),
triangles without area are dropped, and the surface is turned so that its signed
volume is not negative: every face points outwards. The arithmetic is IEEE double
throughout, in the host's order, so both give the same vertices and triangles.
"""

import math
import struct
from dataclasses import dataclass

_KEY = struct.Struct("<3d")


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


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _minus(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _is_flat(v, t):
    # Flat only when the cross product comes out exactly zero: a looser test would
    # also drop the slivers next to the axis and leave holes where they meet.
    n = _cross(_minus(v[t[1]], v[t[0]]), _minus(v[t[2]], v[t[0]]))
    return n[0] == 0 and n[1] == 0 and n[2] == 0


def _length2(v, a, b):
    d = _minus(v[a], v[b])
    return _dot(d, d)


def _add_quad(v, cycle, out):
    corner = []
    for here in cycle:
        if corner and corner[-1] == here:
            continue
        corner.append(here)
    while len(corner) > 1 and corner[-1] == corner[0]:
        corner.pop()

    if len(corner) == 3:
        if not _is_flat(v, corner):
            out.append(tuple(corner))
        return
    if len(corner) != 4:
        return
    # Opposite corners that coincide fold the quad onto itself.
    if corner[0] == corner[2] or corner[1] == corner[3]:
        return
    c0, c1, c2, c3 = corner
    a1, a2 = (c0, c1, c2), (c0, c2, c3)
    b1, b2 = (c0, c1, c3), (c1, c2, c3)
    a_flat = _is_flat(v, a1) or _is_flat(v, a2)
    b_flat = _is_flat(v, b1) or _is_flat(v, b2)
    # A split without a sliver first, then the shorter diagonal, then the first one.
    if a_flat != b_flat:
        use_a = not a_flat
    else:
        use_a = _length2(v, c0, c2) <= _length2(v, c1, c3)
    for t in (a1, a2) if use_a else (b1, b2):
        if not _is_flat(v, t):
            out.append(t)


def _remove_folded_pairs(triangles):
    # Two triangles over the same corners in opposite turning enclose nothing.
    by_corners = {}
    for k, t in enumerate(triangles):
        by_corners.setdefault(tuple(sorted(t)), []).append(k)
    removed = set()
    for key, members in by_corners.items():
        if len(members) < 2:
            continue
        even, odd = [], []
        for k in members:
            t = triangles[k]
            is_even = (
                (t[0] == key[0] and t[1] == key[1])
                or (t[1] == key[0] and t[2] == key[1])
                or (t[2] == key[0] and t[0] == key[1])
            )
            (even if is_even else odd).append(k)
        for e, o in zip(even, odd):
            removed.add(e)
            removed.add(o)
    return [t for k, t in enumerate(triangles) if k not in removed]


def _signed_volume(v, triangles):
    total = 0.0
    for t in triangles:
        total += _dot(v[t[0]], _cross(v[t[1]], v[t[2]]))
    return total / 6.0


def grid_to_mesh(grid):
    """The grid's surface: consecutive rows and columns form quads of two triangles."""
    welded = []
    index_of = []
    seen = {}
    for x, y, z in grid.points:
        key = _KEY.pack(x + 0.0, y + 0.0, z + 0.0)
        where = seen.get(key)
        if where is None:
            where = seen[key] = len(welded)
            welded.append((x + 0.0, y + 0.0, z + 0.0))
        index_of.append(where)

    rows, columns = grid.header.row_count, grid.header.column_count
    triangles = []
    for row in range(rows - 1):
        here, below = row * columns, (row + 1) * columns
        for column in range(columns - 1):
            _add_quad(
                welded,
                (
                    index_of[here + column],
                    index_of[below + column],
                    index_of[below + column + 1],
                    index_of[here + column + 1],
                ),
                triangles,
            )
    triangles = _remove_folded_pairs(triangles)

    if _signed_volume(welded, triangles) < 0:
        triangles = [(a, c, b) for a, b, c in triangles]

    # Keep only the vertices some triangle uses, in their first-seen order.
    used = sorted({corner for t in triangles for corner in t})
    renumber = {old: new for new, old in enumerate(used)}
    return Mesh([welded[k] for k in used], [tuple(renumber[c] for c in t) for t in triangles])


def measure(mesh):
    """Whether the mesh is a closed surface turned one way, and its volume, area and bounds."""
    uses = {}
    volume = 0.0
    area = 0.0
    v = mesh.vertices
    for t in mesh.triangles:
        for k in range(3):
            edge = (t[k], t[(k + 1) % 3])
            uses[edge] = uses.get(edge, 0) + 1
        a, b, c = v[t[0]], v[t[1]], v[t[2]]
        volume += _dot(a, _cross(b, c))
        n = _cross(_minus(b, a), _minus(c, a))
        area += math.sqrt(_dot(n, n)) / 2
    edge_count = boundary = bad = 0
    for (start, end), count in uses.items():
        back = uses.get((end, start), 0)
        if start > end and back > 0:
            continue  # counted with its reverse
        edge_count += 1
        if count == 1 and back == 1:
            continue
        if count + back == 1:
            boundary += 1
        else:
            bad += 1
    if v:
        low = tuple(min(p[i] for p in v) for i in range(3))
        high = tuple(max(p[i] for p in v) for i in range(3))
    else:
        low = high = (0.0, 0.0, 0.0)
    return Measures(
        closed=bool(mesh.triangles) and boundary == 0 and bad == 0,
        edge_count=edge_count,
        euler_characteristic=len(v) - edge_count + len(mesh.triangles),
        boundary_edges=boundary,
        bad_edges=bad,
        volume=volume / 6,
        area=area,
        bounds=(low, high),
    )
