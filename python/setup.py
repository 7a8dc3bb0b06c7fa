# SPDX-License-Identifier: MIT
"""The setuptools glue that pyproject.toml cannot say: the version and the wheel's tag.

The wheel carries native libraries that the package loads with ctypes, not a Python
extension, so it fits any Python 3 of one platform: py3-none-linux_x86_64 or
py3-none-win_amd64. Which one is told by the one folder under torvik/modules/ that
scripts/package-python.sh stages beside the package; built from the source tree
itself, where there is none, this stops and says so. The version is TORVIK_VERSION
as the script passes it, or else the project's own (CMakeLists.txt beside python/).
"""

import os
import re

from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))
# The package's platform folders (torvik/_native.py) and their wheel platform tags.
PLATFORM_TAGS = {"linux-x86_64": "linux_x86_64", "windows-x86_64": "win_amd64"}


def platform_tag():
    modules = os.path.join(HERE, "torvik", "modules")
    folders = sorted(os.listdir(modules)) if os.path.isdir(modules) else []
    if len(folders) != 1 or folders[0] not in PLATFORM_TAGS:
        raise SystemExit(
            f"a torvik wheel carries one platform's module: {modules} holds {folders or 'nothing'}, "
            f"not one of {', '.join(PLATFORM_TAGS)}; build the wheels with bash scripts/package-python.sh")
    return PLATFORM_TAGS[folders[0]]


def project_version():
    version = os.environ.get("TORVIK_VERSION")
    if version:
        return version
    with open(os.path.join(HERE, os.pardir, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"^project\(Torvik VERSION ([0-9][0-9.]*)", f.read(), re.MULTILINE)
    if found is None:
        raise SystemExit("no project version in CMakeLists.txt")
    return found.group(1)


# Asked before anything is built, so that a wrong stage stops at once.
PLATFORM_TAG = platform_tag()


class PlatformDistribution(Distribution):
    """Platform-specific, so that the package goes to the wheel's root as platlib (not
    under .data/purelib/) and the wheel is marked Root-Is-Purelib: false."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    """A wheel for one platform and any Python 3: no extension, no ABI."""

    def get_tag(self):
        return "py3", "none", PLATFORM_TAG


setup(version=project_version(), distclass=PlatformDistribution, cmdclass={"bdist_wheel": PlatformWheel})
