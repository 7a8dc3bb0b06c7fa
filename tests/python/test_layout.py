"""The package's buffer layout against the contract header, as a C compiler reads it."""

import os
import shutil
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


if __name__ == "__main__":
    unittest.main()
