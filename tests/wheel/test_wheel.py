# SPDX-License-Identifier: MIT
"""The package's wheels as a user gets them: built by the documented commands, the Linux
one installed by it into a fresh virtual environment of Debian's Python with no
index, and used there; the Windows one read for what it carries.

Run from the top of the checkout once the linux-release build's module is there (the
test command's python phase): python3 -m unittest discover -s tests/wheel
TORVIK_PYTHON names another Python than /usr/bin/python3 for the environment.
"""

import email.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tests"))
from doc_blocks import block as documented_block  # noqa: E402
PYTHON = os.environ.get("TORVIK_PYTHON", "/usr/bin/python3")
PLATFORMS = {  # folder under torvik/modules/: (wheel tag, column of scripts/native-files.txt)
    "linux-x86_64": ("linux_x86_64", 1),
    "windows-x86_64": ("win_amd64", 2),
}

# Run in the environment's Python from outside the checkout: where the package, its
# module and the native files mapped into the process come from, and a shape built
# through Module() with no path and made a mesh by the hosts' library; a mate's plan
# loads the parts library too.
PROBE = r"""
import json, sysconfig, torvik
module = torvik.Module()
grid = module.build(type=torvik.HELICAL_RING, count=16)
mesh = torvik.grid_to_mesh(grid)
torvik.plan_mate({}, 8)
with open("/proc/self/maps") as maps:
    names = {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}
print(json.dumps({
    "platlib": sysconfig.get_paths()["platlib"],
    "package": torvik.__file__,
    "module": module.path,
    "mapped": sorted(name for name in names if name.endswith((".kvp", ".so")) and "torvik" in name.lower()),
    "header": list(vars(grid.header).values()),
    "points": grid.points,
    "closed": torvik.measure(mesh).closed,
}))
"""


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(Torvik VERSION ([0-9.]+)", f.read(), re.MULTILINE).group(1)


def native_files(platform):
    with open(os.path.join(REPO, "scripts", "native-files.txt"), encoding="utf-8") as f:
        lines = [line.split("#")[0].split() for line in f]
    return [fields[PLATFORMS[platform][1]] for fields in lines if fields and fields[PLATFORMS[platform][1]] != "-"]


def clean_environment(**changes):
    """The environment less anything that would point pip or Python elsewhere."""
    kept = {k: v for k, v in os.environ.items()
            if not k.startswith(("PIP_", "PYTHON")) and k not in ("VIRTUAL_ENV", "TORVIK_DIST")}
    return dict(kept, PIP_CONFIG_FILE=os.devnull, **changes)


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise AssertionError(f"{command} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")
    return done.stdout


class WheelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="torvik-wheel-")
        cls.addClassCleanup(shutil.rmtree, cls.folder)
        cls.version = project_version()
        cls.commands = documented_block("wheel-build")
        # As docs/python.md says: in a fresh environment, activated (its bin/ first on PATH).
        cls.environment = os.path.join(cls.folder, "environment")
        run([PYTHON, "-m", "venv", cls.environment])
        bin_folder = os.path.join(cls.environment, "bin")
        cls.output = run(["bash", "-euo", "pipefail", "-c", "\n".join(cls.commands)], cwd=REPO,
                         env=clean_environment(VIRTUAL_ENV=cls.environment,
                                               PATH=bin_folder + os.pathsep + os.environ["PATH"]))
        cls.wheels = {platform: os.path.join(REPO, "dist", f"torvik-{cls.version}-py3-none-{tag}.whl")
                      for platform, (tag, _column) in PLATFORMS.items()}

    def test_the_documented_commands_install_the_linux_wheel_of_this_version(self):
        self.assertEqual(self.commands[0], "bash scripts/package-python.sh")
        self.assertEqual(self.commands[1], f"pip install --no-index dist/torvik-{self.version}-py3-none-linux_x86_64.whl")
        # The script names both wheels last, the Linux one first; the check prints the header.
        lines = self.output.splitlines()
        self.assertEqual(lines[:2], [f"dist/{os.path.basename(self.wheels[p])}" for p in PLATFORMS])
        self.assertEqual(lines[-1], "Header(closed_profile=False, row_count=129, column_count=9)")

    def test_the_installed_package_loads_the_module_and_libraries_it_came_with(self):
        python = os.path.join(self.environment, "bin", "python")
        report = json.loads(run([python, "-c", PROBE], cwd=self.folder, env=clean_environment()))
        package = os.path.join(report["platlib"], "torvik")
        folder = os.path.join(package, "modules", "linux-x86_64")
        self.assertTrue(report["platlib"].startswith(self.environment + os.sep), report["platlib"])
        self.assertEqual(report["package"], os.path.join(package, "__init__.py"))
        self.assertEqual(report["module"], os.path.join(folder, "Torvik.kvp"))
        # Every native file of ours in the process is the environment's, none the checkout's.
        self.assertEqual(report["mapped"], sorted(os.path.join(folder, name) for name in native_files("linux-x86_64")))
        self.assertEqual(report["header"], [True, 129, 9])
        self.assertTrue(report["closed"])
        # The same grid as the checkout's own build gives.
        sys.path.insert(0, os.path.join(REPO, "python"))
        import torvik
        built = torvik.Module(os.path.join(REPO, "build", "linux-release", "Torvik.kvp"))
        expected = built.build(type=torvik.HELICAL_RING, count=16).points
        self.assertEqual([tuple(point) for point in report["points"]], list(expected))

    def test_each_wheel_carries_the_package_and_its_own_platforms_native_files(self):
        package = sorted(f"torvik/{name}" for name in os.listdir(os.path.join(REPO, "python", "torvik"))
                         if name.endswith(".py"))
        info = f"torvik-{self.version}.dist-info"
        for platform, (tag, _column) in PLATFORMS.items():
            with self.subTest(platform=platform), zipfile.ZipFile(self.wheels[platform]) as wheel:
                natives = [f"torvik/modules/{platform}/{name}" for name in native_files(platform)]
                self.assertEqual(sorted(wheel.namelist()), sorted(
                    package + natives + [f"{info}/{name}" for name in (
                        "METADATA", "RECORD", "WHEEL", "top_level.txt", "licenses/LICENSE",
                        "licenses/THIRD-PARTY-NOTICES")]))
                marks = email.parser.Parser().parsestr(wheel.read(f"{info}/WHEEL").decode())
                self.assertEqual(marks.get_all("Tag"), [f"py3-none-{tag}"])
                self.assertEqual(marks["Root-Is-Purelib"], "false")
                metadata = email.parser.Parser().parsestr(wheel.read(f"{info}/METADATA").decode())
                self.assertEqual((metadata["Name"], metadata["Version"], metadata["Requires-Python"]),
                                 ("torvik", self.version, ">=3.10"))
                self.assertIsNone(metadata.get_all("Requires-Dist"))
                # The licence, said as core metadata 2.4 says it, with its files as they are.
                self.assertEqual((metadata["Metadata-Version"], metadata["License-Expression"]), ("2.4", "MIT"))
                self.assertEqual(metadata.get_all("License-File"), ["LICENSE", "THIRD-PARTY-NOTICES"])
                for name in ("LICENSE", "THIRD-PARTY-NOTICES"):
                    with open(os.path.join(REPO, name), "rb") as source:
                        self.assertEqual(wheel.read(f"{info}/licenses/{name}"), source.read(), name)
                for name in package:
                    with open(os.path.join(REPO, "python", name), "rb") as source:
                        self.assertEqual(wheel.read(name), source.read())
                for name in natives:
                    self.assertEqual(binary_kind(wheel.read(name)), platform, name)

    def test_two_runs_give_the_same_bytes(self):
        again = os.path.join(self.folder, "again")
        paths = run(["bash", "scripts/package-python.sh"], cwd=REPO,
                    env=clean_environment(TORVIK_DIST=again)).splitlines()[-2:]
        self.assertEqual(paths, [os.path.join(again, os.path.basename(self.wheels[p])) for p in PLATFORMS])
        for platform in PLATFORMS:
            with open(self.wheels[platform], "rb") as first, open(os.path.join(again, os.path.basename(
                    self.wheels[platform])), "rb") as second:
                self.assertTrue(first.read() == second.read(), f"the {platform} wheel differs from run to run")

    def test_a_wheel_is_not_built_without_a_platforms_native_files(self):
        # The package's project as it lies in the checkout, with nothing under modules/.
        project = os.path.join(self.folder, "bare")
        shutil.copytree(os.path.join(REPO, "python", "torvik"), os.path.join(project, "torvik"),
                        ignore=shutil.ignore_patterns("__pycache__", "modules"))
        for name in ("pyproject.toml", "setup.py"):
            shutil.copy(os.path.join(REPO, "python", name), project)
        done = subprocess.run(
            [PYTHON, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps", "--no-index",
             "--wheel-dir", os.path.join(project, "out"), project],
            capture_output=True, text=True, env=clean_environment(TORVIK_VERSION=self.version))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("build the wheels with bash scripts/package-python.sh", done.stdout + done.stderr)
        out = os.path.join(project, "out")
        self.assertEqual(os.listdir(out) if os.path.isdir(out) else [], [])


def binary_kind(data):
    """linux-x86_64 for an x86-64 ELF shared object, windows-x86_64 for an x64 PE DLL."""
    if data[:4] == b"\x7fELF" and data[4] == 2 and struct.unpack_from("<HH", data, 16) == (3, 62):
        return "linux-x86_64"  # 64-bit, ET_DYN, EM_X86_64
    if data[:2] == b"MZ":
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] == b"PE\0\0":
            machine, _sections, _stamp, _symbols, _count, _optional, flags = struct.unpack_from("<HHIIIHH", data, header + 4)
            if machine == 0x8664 and flags & 0x2000:  # IMAGE_FILE_MACHINE_AMD64, IMAGE_FILE_DLL
                return "windows-x86_64"
    return "something else"


if __name__ == "__main__":
    unittest.main()
