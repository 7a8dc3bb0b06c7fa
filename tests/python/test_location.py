# SPDX-License-Identifier: MIT
"""Which module Module() loads when given no path: the one packaged with the package
(a wheel, the add-on's zip), else in the source tree the one its build leaves, else an
error that says what would give one. Each case is a copy of the package laid out as it
would lie, in a Python of its own, so that what it loads shows in its memory maps."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from support import BUILD, REPO, linux_native_files

import torvik

BUILD_COMMAND = "cmake --preset linux-release && cmake --build --preset linux-release"

# What the copy's Python reports: the module Module() chose (or the error), the hosts'
# library the free functions reach when no Module came first, and the native files
# of ours mapped into it.
PROBE = r"""
import json, sys, torvik
from torvik import _native


def mapped():
    with open("/proc/self/maps") as maps:
        names = {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}
    return sorted(name for name in names if name.endswith((".kvp", ".so")) and "torvik" in name.lower())


report = {}
try:
    report["host_library"] = _native.host_library()._name
    report["module"] = torvik.Module().path
    report["header"] = list(vars(torvik.Module().build(type=torvik.HELICAL_RING, count=16).header).values())
    report["wheel_mapped"] = mapped()
    torvik.plan_mate({}, 8)  # the parts library, which only a mate loads
except torvik.ModuleFileError as error:
    report["error"] = str(error)
report["mapped"] = mapped()
print(json.dumps(report))
"""


class DefaultModuleTest(unittest.TestCase):
    def setUp(self):
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="torvik-location-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def lay_out(self, python_folder, checkout, built, packaged, installed=False):
        """A copy of the package under FOLDER/python_folder/torvik/; a checkout's
        CMakeLists.txt above it, the source tree's build, the packaged files and those
        installed under FOLDER/lib/ as asked."""
        package = os.path.join(self.folder, python_folder, "torvik")
        os.makedirs(package)
        for name in os.listdir(os.path.join(REPO, "python", "torvik")):
            if name.endswith(".py"):
                shutil.copy(os.path.join(REPO, "python", "torvik", name), package)
        if checkout:
            shutil.copy(os.path.join(REPO, "CMakeLists.txt"), self.folder)
        places = ([os.path.join(self.folder, "build", "linux-release")] if built else []) + (
            [os.path.join(package, "modules", "linux-x86_64")] if packaged else []) + (
            [os.path.join(self.folder, "lib", "x86_64-linux-gnu", "torvik")] if installed else [])
        for place in places:
            os.makedirs(place)
            for name in linux_native_files():
                shutil.copy(os.path.join(BUILD, name), place)
        return package

    def probe(self, package):
        environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        run = subprocess.run([sys.executable, "-c", PROBE], cwd=self.folder, env=dict(
            environment, PYTHONPATH=os.path.dirname(package)), capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return json.loads(run.stdout)

    def test_packaged_then_the_source_tree_build_then_an_error_that_says_what_builds_it(self):
        source_build = os.path.join(self.folder, "build", "linux-release")
        not_packaged = "comes with this package does not exist"
        cases = [
            # (python folder, in a checkout, source tree built, packaged,
            #  the folder it loads from, or the error's words and words it must not hold)
            ("python", True, True, True, "packaged", None, None),
            ("python", True, True, False, source_build, None, None),
            ("python", False, False, True, "packaged", None, None),
            ("python", True, False, False, None,
             [os.path.join(source_build, "Torvik.kvp"), f"top of the source tree {self.folder} with: {BUILD_COMMAND}"],
             not_packaged),
            # Not a checkout's python/ folder: no source tree to build in.
            ("python", False, True, False, None, [not_packaged, "bash scripts/package-python.sh"], "cmake"),
            ("site-packages", True, True, False, None, [not_packaged, "bash scripts/package-python.sh"], "cmake"),
        ]
        for python_folder, checkout, built, packaged, loads_from, words, absent in cases:
            with self.subTest(python_folder=python_folder, checkout=checkout, built=built, packaged=packaged):
                shutil.rmtree(self.folder)
                os.makedirs(self.folder)
                package = self.lay_out(python_folder, checkout, built, packaged)
                report = self.probe(package)
                packaged_folder = os.path.join(package, "modules", "linux-x86_64")
                if words is not None:
                    self.assertNotIn("module", report)
                    for expected in [os.path.join(packaged_folder, "Torvik.kvp")] + words:
                        self.assertIn(expected, report["error"])
                    self.assertNotIn(absent, report["error"])
                    self.assertEqual(report["mapped"], [])
                    continue
                folder = packaged_folder if loads_from == "packaged" else loads_from
                self.assertEqual(report["module"], os.path.join(folder, "Torvik.kvp"))
                self.assertEqual(report["host_library"], os.path.join(folder, "libtorvik_host.so"))
                self.assertEqual(report["header"], [True, 129, 9])
                # Every native file of ours in the process is the chosen folder's.
                self.assertEqual({os.path.dirname(name) for name in report["mapped"]}, {folder})
                self.assertEqual({os.path.basename(name) for name in report["mapped"]}, set(linux_native_files()))
                # A wheel's way loads no parts library; the mate's plan loads it.
                self.assertEqual(set(report["mapped"]) - set(report["wheel_mapped"]),
                                 {os.path.join(folder, "libtorvik_parts.so")})

    def test_an_installed_package_loads_the_module_installed_beside_it(self):
        # As `cmake --install` and the Debian package lay them out under a prefix.
        installed = os.path.join(self.folder, "lib", "x86_64-linux-gnu", "torvik")
        cases = [
            # (python folder, module installed, packaged: the folder it loads from, or None)
            ("lib/python3/dist-packages", True, False, installed),
            ("lib/python3.11/site-packages", True, False, installed),
            ("lib/python3/dist-packages", True, True, "packaged"),
            ("lib/python3/dist-packages", False, False, None),
        ]
        for python_folder, with_module, packaged, loads_from in cases:
            with self.subTest(python_folder=python_folder, installed=with_module, packaged=packaged):
                shutil.rmtree(self.folder)
                os.makedirs(self.folder)
                package = self.lay_out(python_folder, False, False, packaged, installed=with_module)
                report = self.probe(package)
                if loads_from is None:
                    self.assertIn(f"nor does the installed one, {os.path.join(installed, 'Torvik.kvp')}",
                                  report["error"])
                    self.assertEqual(report["mapped"], [])
                    continue
                folder = os.path.join(package, "modules", "linux-x86_64") if loads_from == "packaged" else loads_from
                self.assertEqual(report["module"], os.path.join(folder, "Torvik.kvp"))
                self.assertEqual(report["host_library"], os.path.join(folder, "libtorvik_host.so"))
                self.assertEqual(report["header"], [True, 129, 9])
                self.assertEqual({os.path.dirname(name) for name in report["mapped"]}, {folder})

    def test_a_package_whose_libraries_are_missing_or_broken_says_which(self):
        # A module file from elsewhere does not stand in for the package's own libraries.
        elsewhere = os.path.join(BUILD, "Torvik.kvp")
        cases = [
            # (the packaged file left out or broken, the words of the error)
            ("libtorvik_host.so", None, "the hosts' library {} does not exist"),
            ("libtorvik_mesh.so", None, "the mesh library {} does not exist"),
            ("libtorvik_host.so", b"not a library", "the hosts' library {} cannot be loaded"),
            ("libtorvik_mesh.so", b"not a library", "the mesh library {} cannot be loaded"),
        ]
        for name, content, words in cases:
            with self.subTest(name=name, broken=content is not None):
                shutil.rmtree(self.folder)
                os.makedirs(self.folder)
                package = self.lay_out("python", False, False, True)
                path = os.path.join(package, "modules", "linux-x86_64", name)
                os.remove(path)
                if content is not None:
                    with open(path, "wb") as f:
                        f.write(content)
                code = ("import torvik\n"
                        "for make in (torvik.Module, lambda: torvik.Module(" + repr(elsewhere) + ")):\n"
                        "    try:\n"
                        "        make()\n"
                        "    except torvik.ModuleFileError as error:\n"
                        "        print(error)\n")
                done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                                      env=dict(os.environ, PYTHONPATH=os.path.dirname(package)))
                self.assertEqual(done.returncode, 0, done.stderr)
                errors = done.stdout.splitlines()
                self.assertEqual(len(errors), 2, done.stdout)
                for error in errors:
                    self.assertIn(words.format(path), error)

    def test_the_packaged_path_is_beside_the_package(self):
        self.assertEqual(torvik.packaged_module_path(),
                         os.path.join(REPO, "python", "torvik", "modules", "linux-x86_64", "Torvik.kvp"))


if __name__ == "__main__":
    unittest.main()
