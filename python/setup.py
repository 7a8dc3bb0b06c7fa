# SPDX-License-Identifier: MIT
"""The setuptools glue that pyproject.toml cannot say: the version and the wheel's tag.

The wheel carries native libraries that the package loads with ctypes, not a Python
extension, so it fits any Python 3 of one platform: py3-none-linux_x86_64 or
py3-none-win_amd64. Which one is told by the one folder under torvik/modules/ that
scripts/package-python.sh stages beside the package; built from the source tree
itself, where there is none, this stops and says so. The version is TORVIK_VERSION
as the script passes it, or else the project's own (CMakeLists.txt beside python/).

The licence: MIT, said as License-Expression with LICENSE and THIRD-PARTY-NOTICES as
the wheel's licence files under .dist-info/licenses/ (core metadata 2.4). Debian 12's
setuptools and wheel know neither, so the wheel's command writes both into the
.dist-info it made; a setuptools that wrote them already is left as it is.
"""

import os
import re
import shutil

from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))
# The licence of the package, and its files (pyproject.toml's license-files;
# scripts/package-python.sh stages them beside setup.py).
LICENSE_EXPRESSION = "MIT"
LICENSE_FILES = ["LICENSE", "THIRD-PARTY-NOTICES"]
# The first core metadata version with License-Expression and licenses/.
LICENSED_METADATA_VERSION = "2.4"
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

    def egg2dist(self, egginfo_path, distinfo_path):
        super().egg2dist(egginfo_path, distinfo_path)
        licensed_metadata(distinfo_path)


def licensed_metadata(distinfo):
    """Puts the licence files under DISTINFO/licenses/ and says License-Expression in its
    METADATA, at the metadata version that has both."""
    path = os.path.join(distinfo, "METADATA")
    with open(path, encoding="utf-8") as f:
        head, separator, body = f.read().partition("\n\n")
    if re.search(r"^License-Expression:", head, re.MULTILINE):
        return
    os.makedirs(os.path.join(distinfo, "licenses"), exist_ok=True)
    for name in LICENSE_FILES:
        if os.path.exists(os.path.join(distinfo, name)):
            shutil.move(os.path.join(distinfo, name), os.path.join(distinfo, "licenses", name))
    head = re.sub(r"^Metadata-Version: .*$", f"Metadata-Version: {LICENSED_METADATA_VERSION}", head, count=1,
                  flags=re.MULTILINE)
    head = re.sub(r"^(Version: .*)$", rf"\1\nLicense-Expression: {LICENSE_EXPRESSION}", head, count=1,
                  flags=re.MULTILINE)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + separator + body)


setup(version=project_version(), distclass=PlatformDistribution, cmdclass={"bdist_wheel": PlatformWheel})
