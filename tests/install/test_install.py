# SPDX-License-Identifier: MIT
"""The install rules as a user meets them: the documented commands install the Linux
build into a prefix and build the C host of examples/c-host/ against it with CMake and
with pkg-config; then what lies under the prefix is used as installed: the hosts'
files against the installed torvik's, torvik from the prefix (and from a copy of it
elsewhere) without --module, the man page through man against torvik --help, the bash
completion in bash with bash-completion, the Python package from the prefix.

Run from the top of the checkout once the linux-release build is there (the test
command's package phase): python3 -m unittest discover -s tests/install
TORVIK_BUILD names another build tree than build/linux-release.
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(os.environ.get("TORVIK_BUILD", os.path.join(REPO, "build", "linux-release")))
MULTIARCH = "x86_64-linux-gnu"
sys.path.insert(0, os.path.join(REPO, "tests"))
from doc_blocks import block as documented_block  # noqa: E402
SETTINGS = "examples/type-4-helical-ring.ini"


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise AssertionError(f"{command} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")
    return done.stdout


def native_files():
    """The Linux column of scripts/native-files.txt: the module and the libraries beside it."""
    with open(os.path.join(REPO, "scripts", "native-files.txt"), encoding="utf-8") as f:
        lines = [line.split("#")[0].split() for line in f]
    return [fields[1] for fields in lines if fields and fields[1] != "-"]


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = os.path.realpath(tempfile.mkdtemp(prefix="torvik-install-"))
        cls.addClassCleanup(shutil.rmtree, cls.folder)
        cls.home = os.path.join(cls.folder, "home")
        cls.prefix = os.path.join(cls.home, "torvik")
        # A checkout's top as the documented commands see it, whose new files land here.
        cls.work = os.path.join(cls.folder, "checkout")
        os.makedirs(os.path.join(cls.work, "build"))
        os.makedirs(cls.home)
        os.symlink(BUILD, os.path.join(cls.work, "build", "linux-release"))
        os.symlink(os.path.join(REPO, "examples"), os.path.join(cls.work, "examples"))
        cls.environment = {k: v for k, v in os.environ.items()
                           if not k.startswith(("PKG_CONFIG", "CMAKE_", "PYTHON"))}
        cls.environment["HOME"] = cls.home
        cls.cmake_block = documented_block("cmake-package")
        cls.pkg_config_block = documented_block("pkg-config")
        cls.cmake_output = cls.shell("\n".join(cls.cmake_block))
        cls.pkg_config_output = cls.shell("\n".join(cls.pkg_config_block))
        # The installed torvik's own file of the same settings.
        cls.torvik = os.path.join(cls.prefix, "bin", "torvik")
        run([cls.torvik, SETTINGS, "-o", "torvik.stl"], cwd=cls.work, env=cls.environment)

    @classmethod
    def shell(cls, script):
        return run(["bash", "-euo", "pipefail", "-c", script], cwd=cls.work, env=cls.environment)

    def read(self, name):
        with open(os.path.join(self.work, name), "rb") as f:
            return f.read()

    def test_the_c_host_built_with_cmake_and_with_pkg_config_writes_the_installed_torviks_file(self):
        self.assertEqual(self.cmake_block[0], 'cmake --install build/linux-release --prefix "$HOME/torvik"')
        self.assertEqual(self.pkg_config_block[0], f'export PKG_CONFIG_PATH="$HOME/torvik/lib/{MULTIARCH}/pkgconfig"')
        self.assertEqual(self.cmake_block[-1], f"build/c-host/torvik-c-host {SETTINGS} ring.stl")
        self.assertEqual(self.pkg_config_block[-1], f"./torvik-c-host {SETTINGS} ring-pc.stl")
        for output in (self.cmake_output, self.pkg_config_output):
            self.assertIn("Torvik,6: ClosedProfile 1, RowCount 129, ColumnCount 9\n"
                          "tips at radius 0.9921875\n"
                          "mesh: 480 vertices, 960 triangles, closed (Euler characteristic 0)\n", output)
        expected = self.read("torvik.stl")
        self.assertEqual(self.read("ring.stl"), expected)
        self.assertEqual(self.read("ring-pc.stl"), expected)
        # Each host loads the installed module and links the installed libraries.
        moduledir = os.path.join(self.prefix, "lib", MULTIARCH, "torvik")
        for host in ("build/c-host/torvik-c-host", "torvik-c-host"):
            with self.subTest(host=host):
                libraries = run(["ldd", os.path.join(self.work, host)], env=self.environment)
                for name in ("libtorvik_mesh.so", "libtorvik_host.so"):
                    self.assertIn(f"{name} => {os.path.join(moduledir, name)}", libraries)
                self.assertIn(os.path.join(moduledir, "Torvik.kvp").encode(),
                              self.read(host))

    def test_a_c_host_of_the_parts_library_builds_with_the_cmake_package(self):
        # A disc's mate as a C host gets it through Torvik::parts, and as the installed
        # torvik reports it.
        source = os.path.join(self.folder, "parts-host")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\n"
                    "project(TorvikPartsHost LANGUAGES C)\n"
                    "find_package(Torvik 1.0 CONFIG REQUIRED)\n"
                    "add_executable(parts-host host.c)\n"
                    "set_target_properties(parts-host PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON)\n"
                    "target_compile_options(parts-host PRIVATE -Wall -Wextra -pedantic -Werror)\n"
                    "target_link_libraries(parts-host PRIVATE Torvik::parts)\n")
        with open(os.path.join(source, "host.c"), "w", encoding="utf-8") as f:
            f.write("#include <stdio.h>\n#include <torvik/torvik_parts.h>\n"
                    "int main(void) {\n"
                    "  const TorvikWheelSettings first = {1, 0, 16, 0, 20.0, 0, 0};\n"
                    "  TorvikWheelScale scale;\n  TorvikMatePlan plan;\n  char reason[256];\n"
                    "  int result = TorvikScaleOf(50.0, 0.0, &scale);\n"
                    "  if (result == TORVIK_PARTS_OK)\n"
                    "    result = TorvikPlanMate(&first, &scale, 12, &plan, reason, sizeof reason);\n"
                    "  if (result != TORVIK_PARTS_OK) return 1;\n"
                    "  printf(\"mate Count %d, Depth %s\\n\", (int)plan.settings.count, plan.depthText);\n"
                    "  result = TorvikPlanMate(&first, &scale, 40, &plan, reason, sizeof reason);\n"
                    "  printf(\"%s: %s\\n\", TorvikPartsResultText(result), reason);\n"
                    "  return 0;\n}\n")
        build = os.path.join(self.folder, "parts-host-build")
        run(["cmake", "-S", source, "-B", build, f"-DCMAKE_PREFIX_PATH={self.prefix}"], env=self.environment)
        run(["cmake", "--build", build], env=self.environment)
        host = os.path.join(build, "parts-host")
        shown = run([host], env=self.environment)
        self.assertEqual(shown, "mate Count 12, Depth 259794229569e-10\n"
                                "the wheel has no mate of that many teeth: a mate of 40 teeth does not "
                                "close: the 129-row grid closes at most 32 teeth\n")
        info = run([self.torvik, "--set", "AspectRate=1", "--set", "Count=16", "--mate", "12", "--info"],
                   cwd=self.work, env=self.environment)
        self.assertIn("mate      Count 12, Depth 25.9794229569 (the settings file holds 259794229569e-10),", info)
        moduledir = os.path.join(self.prefix, "lib", MULTIARCH, "torvik")
        self.assertIn(f"libtorvik_parts.so => {os.path.join(moduledir, 'libtorvik_parts.so')}",
                      run(["ldd", host], env=self.environment))

    def test_the_headers_compile_as_cxx_from_the_prefix(self):
        source = os.path.join(self.folder, "headers.cpp")
        with open(source, "w", encoding="utf-8") as f:
            f.write("#include <torvik/mesh_buffer.h>\n#include <torvik/torvik_host.h>\n"
                    "#include <torvik/torvik_mesh.h>\n#include <torvik/torvik_parts.h>\n"
                    "static_assert(torvik::kMeshBufferSize == TORVIK_MESH_MODULE_BUFFER_SIZE);\n")
        environment = dict(self.environment, PKG_CONFIG_PATH=os.path.join(self.prefix, "lib", MULTIARCH, "pkgconfig"))
        flags = run(["pkg-config", "--cflags", "torvik"], env=environment).split()
        self.assertEqual(flags, [f"-I{self.prefix}/include"])
        run(["c++", "-std=c++20", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", *flags, source], env=environment)

    def test_the_prefix_holds_what_the_install_rules_promise(self):
        found = {os.path.relpath(path, self.prefix)
                 for path in glob.glob(os.path.join(self.prefix, "**"), recursive=True)
                 if not os.path.isdir(path)}
        in_repo = lambda pattern: [os.path.relpath(p, REPO) for p in glob.glob(os.path.join(REPO, pattern))]
        expected = {"bin/torvik", "share/man/man1/torvik.1", "share/bash-completion/completions/torvik",
                    f"lib/{MULTIARCH}/pkgconfig/torvik.pc"}
        expected |= {f"lib/{MULTIARCH}/torvik/{name}" for name in native_files()}
        expected |= {f"lib/{MULTIARCH}/cmake/Torvik/{name}" for name in (
            "TorvikConfig.cmake", "TorvikConfigVersion.cmake", "TorvikTargets.cmake",
            "TorvikTargets-relwithdebinfo.cmake")}
        expected |= set(in_repo("include/torvik/*.h"))
        expected |= {f"lib/python3/dist-packages/torvik/{os.path.basename(p)}" for p in in_repo("python/torvik/*.py")}
        expected |= {f"share/doc/torvik/{p}" for p in in_repo("examples/*.ini") + in_repo("examples/c-host/*")}
        self.assertEqual(found, expected)

    def test_torvik_finds_the_module_installed_under_its_own_prefix(self):
        # The prefix as installed, and a copy of it elsewhere: each torvik its own module.
        moved = os.path.join(self.folder, "moved")
        shutil.copytree(self.prefix, moved, symlinks=True)
        for prefix in (self.prefix, moved):
            with self.subTest(prefix=prefix):
                info = run([os.path.join(prefix, "bin", "torvik"), SETTINGS, "--info"], cwd=self.work,
                           env=self.environment)
                self.assertIn(f"module    {os.path.join(prefix, 'lib', MULTIARCH, 'torvik', 'Torvik.kvp')}\n", info)
                self.assertIn("closed (Euler characteristic 0)", info)

    def test_the_man_page_says_what_torvik_help_says(self):
        page = os.path.join(self.prefix, "share", "man", "man1", "torvik.1")
        # man's own check of the markup, as lintian makes it.
        checked = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                                 capture_output=True, text=True, env=dict(self.environment, LC_ALL="C.UTF-8"))
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))
        # Wide enough that no line breaks inside a word.
        shown = run(["man", "-E", "ascii", "-l", page], env=dict(self.environment, MANWIDTH="1000", LC_ALL="C"))
        words = shown.split()
        help_words = [w for w in run([self.torvik, "--help"], env=self.environment).split() if w != "usage:"]
        at = 0
        for word in help_words:
            try:
                at = words.index(word, at) + 1
            except ValueError:
                self.fail(f"the man page lacks {word!r} of torvik --help where the help has it "
                          f"(after {' '.join(words[max(at - 8, 0):at])!r})")
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "SETTINGS", "FILES"):
            self.assertRegex(shown, rf"(?m)^{heading}$")
        self.assertIn(f"/usr/lib/{MULTIARCH}/torvik/Torvik.kvp for /usr/bin/torvik", " ".join(words))

    def test_bash_completes_the_options_the_keys_and_the_types_of_the_installed_torvik(self):
        files = os.path.join(self.folder, "completion")
        os.makedirs(files)
        for name in ("a.ini", "ring.stl", "notes.txt", "view.png"):
            open(os.path.join(files, name), "w").close()
        help_text = run([self.torvik, "--help"], env=self.environment)
        options = []
        for line in help_text.splitlines():
            if line.startswith("  -"):
                options += re.findall(r"(?:^|[ ,])(--?[a-z][a-z-]*)", line[2:].split("  ")[0])
        self.assertTrue({"--set", "-o", "--output", "--module", "--help"} <= set(options), options)
        cases = [
            # (the words typed, the last one being completed: what bash offers)
            (["torvik", "-"], options),
            (["torvik", "--se"], ["--set"]),
            (["torvik", "--set", ""], ["AspectRate=", "Type=", "Count=", "Depth=", "Crystal=", "BigHole="]),
            (["torvik", "--set", "Type="], [f"Type={n}" for n in range(8)]),
            (["torvik", "--set", "Count="], []),
            (["torvik", "--up", ""], ["z", "y"]),
            (["torvik", "-o", ""], ["ring.stl"]),
            (["torvik", "--preview", ""], ["view.png"]),
            (["torvik", "--scale", ""], []),
            (["torvik", ""], ["a.ini"]),
        ]
        completion = os.path.join(self.prefix, "share", "bash-completion", "completions", "torvik")
        script = (
            "source /usr/share/bash-completion/bash_completion\n"
            f"source {completion}\n"
            "compopt() { :; }  # outside a completion bash has no options to set\n"
            "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
            "_torvik torvik \"${COMP_WORDS[-1]}\" \"${COMP_WORDS[-2]}\"\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
        environment = dict(self.environment, PATH=os.path.join(self.prefix, "bin") + os.pathsep + os.environ["PATH"])
        for words, offered in cases:
            with self.subTest(words=words):
                shown = run(["bash", "-c", script, "completion", *words], cwd=files, env=environment)
                self.assertEqual(sorted(line for line in shown.splitlines() if line), sorted(offered))

    def test_the_python_package_loads_the_module_installed_beside_it(self):
        probe = ("import json, torvik\n"
                 "module = torvik.Module()\n"
                 "print(json.dumps([torvik.__file__, module.path, list(vars(module.build().header).values())]))\n")
        package = os.path.join(self.prefix, "lib", "python3", "dist-packages")
        report = json.loads(run(["/usr/bin/python3", "-c", probe], cwd=self.folder,
                                env=dict(self.environment, PYTHONPATH=package)))
        self.assertEqual(report, [os.path.join(package, "torvik", "__init__.py"),
                                  os.path.join(self.prefix, "lib", MULTIARCH, "torvik", "Torvik.kvp"),
                                  [False, 129, 9]])


if __name__ == "__main__":
    unittest.main()
