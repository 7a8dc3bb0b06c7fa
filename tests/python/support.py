"""Where the tests find the package, the built module and the command-line host."""

import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "python"))

# The build whose Torvik.kvp and torvik the tests use.
BUILD = os.environ.get("TORVIK_BUILD_DIR", os.path.join(REPO, "build", "linux-release"))
MODULE_PATH = os.path.join(BUILD, "Torvik.kvp")
HOST_PATH = os.path.join(BUILD, "torvik")
