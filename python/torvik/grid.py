# SPDX-License-Identifier: MIT
"""The module's result read back from its buffer: the header and the point grid."""

import ctypes
import struct

from ._record import FrozenRecord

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


class Header(FrozenRecord):
    # closed_profile: the cross-section is a closed loop
    FIELDS = __match_args__ = ("closed_profile", "row_count", "column_count")


class Grid:
    """`row_count` x `column_count` points, row by row; rows run around the Z axis.

    A grid the module made keeps the module's buffer, which the mesh library reads
    as it is; `points` is read out of it once, when first asked for.
    """

    __slots__ = ("header", "_points", "_buffer", "type", "bore")

    def __init__(self, header, points=None, *, buffer=None):
        if (points is None) == (buffer is None):
            raise TypeError("a Grid takes either its points or the module's buffer")
        self.header = header
        # The module's Type it was built with (None when not known), and the shaft bore
        # its meshes and outlines get (Module.build's `bore`), or None.
        self.type = None
        self.bore = None
        self._points = None if points is None else tuple(points)
        self._buffer = buffer

    @property
    def points(self):
        """(x, y, z) tuples of floats, row_count * column_count of them."""
        if self._points is None:
            self._points = _read_points(self._buffer, self.header)
        return self._points

    @property
    def buffer(self):
        """The module's whole buffer this grid was read from, or None."""
        return self._buffer

    @property
    def row_count(self):
        return self.header.row_count

    @property
    def column_count(self):
        return self.header.column_count

    def __eq__(self, other):
        if not isinstance(other, Grid):
            return NotImplemented
        return self.header == other.header and self.points == other.points

    __hash__ = None

    def __repr__(self):
        return f"Grid({self.header!r}, <{len(self.points)} points>)"

    def rows(self):
        """The points as a list of rows, each a list of (x, y, z)."""
        columns = self.header.column_count
        points = self.points
        return [list(points[r * columns : (r + 1) * columns]) for r in range(self.header.row_count)]

    def flat(self):
        """Every coordinate in one flat sequence x0, y0, z0, x1, ...

        A numpy float64 array when numpy is installed, an array('d') otherwise.
        """
        from array import array

        coordinates = array("d")
        for point in self.points:
            coordinates.extend(point)
        try:
            import numpy
        except ImportError:
            return coordinates
        return numpy.frombuffer(coordinates, dtype=numpy.float64).copy()


def _read_points(buffer, header):
    view = memoryview(buffer).cast("B")
    row_format = struct.Struct(f"<{3 * header.column_count}d")
    points = []
    for row in range(header.row_count):
        values = row_format.unpack_from(view, HEADER_SIZE + row * ROW_PITCH)
        points.extend(zip(values[0::3], values[1::3], values[2::3]))
    return tuple(points)


def read_grid(buffer):
    """Reads a filled buffer of MESH_BUFFER_SIZE bytes (any object with the buffer
    protocol), which the Grid keeps: a ctypes array as it is, anything else copied.

    Raises ValueError when the header's counts do not describe a grid that fits.
    """
    view = memoryview(buffer).cast("B")
    if len(view) < MESH_BUFFER_SIZE:
        raise ValueError(f"a mesh buffer holds {MESH_BUFFER_SIZE} bytes, not {len(view)}")
    (rows,) = struct.unpack_from("<i", view, ROW_COUNT_OFFSET)
    (columns,) = struct.unpack_from("<i", view, COLUMN_COUNT_OFFSET)
    if not (1 <= rows <= MAX_ROW_COUNT and 1 <= columns <= ROW_STRIDE):
        raise ValueError(f"the module returned a grid of {rows} x {columns} points, which does not fit its buffer")
    header = Header(view[CLOSED_PROFILE_OFFSET] != 0, rows, columns)
    if not isinstance(buffer, ctypes.Array):
        # A copy of the caller's bytes, which may change after this returns.
        buffer = (ctypes.c_char * len(view)).from_buffer_copy(view)
    return Grid(header, buffer=buffer)
