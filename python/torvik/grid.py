"""The module's result read back from its buffer: the header and the point grid."""

import struct
from dataclasses import dataclass

# The buffer's layout, fixed byte for byte by the module's boundary (little-endian).
HEADER_SIZE = 432
POINT_SIZE = 24  # three doubles X, Y, Z
ROW_STRIDE = 257  # point slots per row, whatever the column count
ROW_PITCH = ROW_STRIDE * POINT_SIZE
MAX_ROW_COUNT = 129
MESH_BUFFER_SIZE = HEADER_SIZE + MAX_ROW_COUNT * ROW_PITCH
CLOSED_PROFILE_OFFSET = 0
ROW_COUNT_OFFSET = 4
COLUMN_COUNT_OFFSET = 8

assert MESH_BUFFER_SIZE == 796104


@dataclass(frozen=True)
class Header:
    closed_profile: bool  # the cross-section is a closed loop
    row_count: int
    column_count: int


@dataclass(frozen=True)
class Grid:
    """`row_count` x `column_count` points, row by row; rows run around the Z axis."""

    header: Header
    points: tuple  # (x, y, z) tuples of floats, row_count * column_count of them

    @property
    def row_count(self):
        return self.header.row_count

    @property
    def column_count(self):
        return self.header.column_count

    def rows(self):
        """The points as a list of rows, each a list of (x, y, z)."""
        columns = self.header.column_count
        return [list(self.points[r * columns : (r + 1) * columns]) for r in range(self.header.row_count)]

    def flat(self):
        """Every coordinate in one flat sequence x0, y0, z0, x1, ...

        A numpy float64 array when numpy is installed, an array('d') otherwise.
        """
        coordinates = [c for point in self.points for c in point]
        try:
            import numpy
        except ImportError:
            from array import array

            return array("d", coordinates)
        return numpy.array(coordinates, dtype=numpy.float64)


def read_grid(buffer):
    """Reads a filled buffer of MESH_BUFFER_SIZE bytes.

    Raises ValueError when the header's counts do not describe a grid that fits.
    """
    view = memoryview(buffer)
    if len(view) < MESH_BUFFER_SIZE:
        raise ValueError(f"a mesh buffer holds {MESH_BUFFER_SIZE} bytes, not {len(view)}")
    (rows,) = struct.unpack_from("<i", view, ROW_COUNT_OFFSET)
    (columns,) = struct.unpack_from("<i", view, COLUMN_COUNT_OFFSET)
    if not (1 <= rows <= MAX_ROW_COUNT and 1 <= columns <= ROW_STRIDE):
        raise ValueError(f"the module returned a grid of {rows} x {columns} points, which does not fit its buffer")
    header = Header(view[CLOSED_PROFILE_OFFSET] != 0, rows, columns)
    row_format = struct.Struct(f"<{3 * columns}d")
    points = []
    for row in range(rows):
        values = row_format.unpack_from(view, HEADER_SIZE + row * ROW_PITCH)
        points.extend(zip(values[0::3], values[1::3], values[2::3]))
    return Grid(header, tuple(points))
