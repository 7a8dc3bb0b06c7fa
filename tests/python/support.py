# SPDX-License-Identifier: MIT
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


def linux_native_files():
    """The Linux column of scripts/native-files.txt: the module and the package's libraries."""
    with open(os.path.join(REPO, "scripts", "native-files.txt"), encoding="utf-8") as f:
        lines = [line.split("#")[0].split() for line in f]
    return [fields[1] for fields in lines if fields and fields[1] != "-"]


def packaged_copy(folder, native_files, names=None):
    """A copy of the package in FOLDER/torvik/ with `native_files` of the build in its
    modules/linux-x86_64/ folder, under `names` (file name -> name there) where given,
    as a wheel lays it out. Returns FOLDER, for PYTHONPATH."""
    package = os.path.join(folder, "torvik")
    natives = os.path.join(package, "modules", "linux-x86_64")
    os.makedirs(natives)
    for name in os.listdir(os.path.join(REPO, "python", "torvik")):
        if name.endswith(".py"):
            shutil.copy(os.path.join(REPO, "python", "torvik", name), package)
    for name in native_files:
        shutil.copy(os.path.join(BUILD, name), os.path.join(natives, (names or {}).get(name, name)))
    return folder
