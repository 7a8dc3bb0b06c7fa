"""The README's Python blocks for the package, run as written."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from support import BUILD, REPO


def readme_python_blocks():
    """The README's ```python blocks, in order."""
    with open(os.path.join(REPO, "README.md"), encoding="utf-8") as f:
        return re.findall(r"^```python\n(.*?)^```$", f.read(), re.MULTILINE | re.DOTALL)


class ReadmeTest(unittest.TestCase):
    def test_the_package_blocks_run_as_written(self):
        blocks = [b for b in readme_python_blocks() if not b.startswith("import bpy")]
        self.assertGreaterEqual(len(blocks), 2)
        self.assertIn("module.mate(", "".join(blocks))
        self.assertIn("width=", "".join(blocks))
        # Their paths are the checkout's: python/ and build/linux-release/ as seen from a
        # folder of their own, where the files they write land.
        folder = tempfile.mkdtemp(prefix="torvik-readme-")
        self.addCleanup(shutil.rmtree, folder)
        os.symlink(os.path.join(REPO, "python"), os.path.join(folder, "python"))
        os.makedirs(os.path.join(folder, "build"))
        os.symlink(BUILD, os.path.join(folder, "build", "linux-release"))
        environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        done = subprocess.run([sys.executable, "-c", "\n".join(blocks)], cwd=folder, env=environment,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("True True", done.stdout)  # the placed mate: closed, facing outwards
        self.assertEqual(sorted(n for n in os.listdir(folder) if "." in n), ["flat.obj", "ring.3mf", "ring.stl", "ring.svg"])


if __name__ == "__main__":
    unittest.main()
