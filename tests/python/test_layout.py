# SPDX-License-Identifier: MIT
"""The package's buffer layout against the contract header, as a C compiler reads it."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from support import REPO

from torvik import grid

NAMES = ["CLOSED_PROFILE_OFFSET", "ROW_COUNT_OFFSET", "COLUMN_COUNT_OFFSET", "HEADER_SIZE",
         "POINT_SIZE", "ROW_STRIDE", "ROW_PITCH", "MAX_ROW_COUNT", "MESH_BUFFER_SIZE"]


class LayoutTest(unittest.TestCase):
    def test_constants_match_the_contract_header(self):
        folder = tempfile.mkdtemp(prefix="torvik-layout-")
        self.addCleanup(shutil.rmtree, folder)
        source = os.path.join(folder, "layout.c")
        with open(source, "w") as f:
            f.write('#include <stdio.h>\n#include "torvik/torvik_plugin.h"\nint main(void) {\n')
            for name in NAMES:
                f.write(f'  printf("%ld\\n", (long)(TORVIK_{name}));\n')
            f.write("  return 0;\n}\n")
        program = os.path.join(folder, "layout")
        subprocess.run(["cc", "-std=c11", "-I", os.path.join(REPO, "include"), "-o", program, source], check=True)
        values = [int(line) for line in subprocess.run([program], capture_output=True, text=True,
                                                       check=True).stdout.split()]
        self.assertEqual(dict(zip(NAMES, values)), {name: getattr(grid, name) for name in NAMES})

    def test_read_grid_takes_only_counts_that_fit_the_buffer(self):
        cases = [
            # (RowCount, ColumnCount, read)
            # The module's two grids, and the largest grid the buffer holds.
            (129, 9, True),
            (65, 17, True),
            (1, 1, True),
            (129, 257, True),
            # No rows or columns, or more than the buffer has.
            (0, 9, False),
            (-1, 9, False),
            (-(2**31), 9, False),
            (130, 9, False),
            (129, 0, False),
            (65, -17, False),
            (129, 258, False),
            # Beyond the row stride, though the rows it would read lie inside the buffer.
            (65, 300, False),
            (1, 300, False),
        ]
        for rows, columns, read in cases:
            with self.subTest(rows=rows, columns=columns):
                buffer = bytearray(grid.MESH_BUFFER_SIZE)
                struct.pack_into("<ii", buffer, grid.ROW_COUNT_OFFSET, rows, columns)
                if not read:
                    with self.assertRaisesRegex(ValueError, "does not fit its buffer"):
                        grid.read_grid(buffer)
                    continue
                last = grid.HEADER_SIZE + (rows - 1) * grid.ROW_PITCH + (columns - 1) * grid.POINT_SIZE
                struct.pack_into("<3d", buffer, last, 1.5, -2.5, 3.5)
                result = grid.read_grid(buffer)
                self.assertEqual((result.row_count, result.column_count), (rows, columns))
                self.assertEqual(len(result.points), rows * columns)
                self.assertEqual(result.points[-1], (1.5, -2.5, 3.5))

    def test_read_grid_needs_the_whole_buffer(self):
        with self.assertRaisesRegex(ValueError, f"holds {grid.MESH_BUFFER_SIZE} bytes, not"):
            grid.read_grid(bytearray(grid.MESH_BUFFER_SIZE - 1))


if __name__ == "__main__":
    unittest.main()
