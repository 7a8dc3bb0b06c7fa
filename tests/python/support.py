"""Where the tests find the package, the built module and the command-line host."""

import os
import shutil
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "python"))

# The build whose Torvik.kvp and torvik the tests use.
BUILD = os.environ.get("TORVIK_BUILD_DIR", os.path.join(REPO, "build", "linux-release"))
MODULE_PATH = os.path.join(BUILD, "Torvik.kvp")
HOST_PATH = os.path.join(BUILD, "torvik")
# The hosts' library and the mesh library, which the package loads from beside the
# module it loads.
HOST_LIBRARY_PATH = os.path.join(BUILD, "libtorvik_host.so")
MESH_LIBRARY_PATH = os.path.join(BUILD, "libtorvik_mesh.so")
PARTS_LIBRARY_PATH = os.path.join(BUILD, "libtorvik_parts.so")


def place_host_library(folder):
    """Copies the libraries a module needs beside it into `folder`, for a module file
    placed there."""
    for path in (HOST_LIBRARY_PATH, MESH_LIBRARY_PATH, PARTS_LIBRARY_PATH):
        shutil.copyfile(path, os.path.join(folder, os.path.basename(path)))
