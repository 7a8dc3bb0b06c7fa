# SPDX-License-Identifier: MIT
"""What the shipped files of one build tree hold of other people's code, read from the
build (components.py), against two promises:

- the libraries that hosts load into their own processes include no CGAL header that
  is under the GPL alone: the GPL packages stay in the command line's checks;
- THIRD-PARTY-NOTICES names every component each shipped file holds or links, with
  that file, and names no file for a component the build no longer puts in it.

Run by ctest in each preset that builds shipped files (tests/licence/CMakeLists.txt):
  python3 tests/licence/built_files_test.py --tree BUILD --platform PLATFORM
      [--host-loaded FILE]... [--program FILE]... [--site FOLDER]
FILEs are relative to BUILD; PLATFORM is linux-x86_64, windows-x86_64 or web, the folder
the notices name the files by.
"""

import argparse
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import components  # noqa: E402
import notices  # noqa: E402

# The page's own files come from these folders; its vendor/ folder holds the others'.
PAGE_SOURCES = [os.path.join(notices.SOURCE, "web", "site"), os.path.join(notices.SOURCE, "docs", "gallery")]
VENDOR = {"vendor/three/": "three.js", "vendor/pako/": "pako"}
# The page's JavaScript glue is Emscripten's, written around the module by em++.
EMSCRIPTEN_GLUE = "torvik_web.js"


def site_components(site):
    """{site file: {component: {evidence}}} for the page's files that are not ours."""
    ours = {name for folder in PAGE_SOURCES for name in os.listdir(folder)}
    found = {}
    for folder, _, names in os.walk(site):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            vendor = [component for prefix, component in VENDOR.items() if relative.startswith(prefix)]
            if vendor:
                found[relative] = {vendor[0]: {relative}}
            elif relative == EMSCRIPTEN_GLUE:
                found[relative] = {"Emscripten's runtime": {"the module's JavaScript glue"}}
            elif name not in ours and relative != "torvik_web.wasm":
                found[relative] = {f"unknown: {relative}": {relative}}
    return found


class Arguments:
    tree = platform = site = None
    host_loaded, programs = [], []


def built_components():
    """{shipped name: {component: {evidence}}} of the tree's shipped files, each read once."""
    if not hasattr(Arguments, "cache"):
        found = {}
        for output in Arguments.host_loaded + Arguments.programs:
            shipped = os.path.basename(output)
            if output == EMSCRIPTEN_GLUE:
                shipped = "torvik_web.wasm"  # the module the glue's link writes beside it
            found[f"{Arguments.platform}/{shipped}"] = components.built_file_components(Arguments.tree, output)
        if Arguments.site:
            for name, held in site_components(Arguments.site).items():
                if name != EMSCRIPTEN_GLUE:
                    found[f"{Arguments.platform}/{name}"] = held
                else:
                    found.setdefault(f"{Arguments.platform}/{name}", {}).update(held)
        Arguments.cache = found
    return Arguments.cache


class PiecesTest(unittest.TestCase):
    def test_gpl_alone_is_told_from_a_choice_that_leaves_another_licence(self):
        for expression, alone in [("GPL-3.0-or-later OR LicenseRef-Commercial", True),
                                  ("GPL-3.0-or-later", True), ("(AGPL-3.0-only)", True),
                                  ("LGPL-3.0-or-later OR LicenseRef-Commercial", False),
                                  ("BSL-1.0", False), ("GPL-3.0-or-later OR MIT", False),
                                  ("LicenseRef-Commercial", False)]:
            with self.subTest(expression=expression):
                self.assertEqual(components.gpl_only(expression), alone)

    def test_a_header_that_names_no_licence_or_package_is_unknown(self):
        folder = tempfile.mkdtemp(prefix="torvik-licence-")
        self.addCleanup(shutil.rmtree, folder)
        header = os.path.join(folder, "include", "CGAL", "plain.h")
        os.makedirs(os.path.dirname(header))
        with open(header, "w", encoding="utf-8") as f:
            f.write("// no licence line\n#pragma once\n")
        self.assertEqual(list(components.header_components({header})), ["CGAL unknown (unknown)"])


    def test_linked_files_are_told_by_name_and_a_new_one_is_unknown(self):
        for path, component in [("/usr/x86_64-w64-mingw32/lib/libz.a", "zlib"), ("libz.so.1", "zlib"),
                                ("/usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++.a", "GCC runtime libraries"),
                                ("libgcc_s.so.1", "GCC runtime libraries"), ("libc.so.6", "GNU C Library"),
                                ("/usr/x86_64-w64-mingw32/lib/libpthread.a", "winpthreads"),
                                ("/usr/x86_64-w64-mingw32/lib/dllcrt2.o", "mingw-w64 runtime"),
                                ("/usr/x86_64-w64-mingw32/lib/libkernel32.a", None),
                                ("/usr/lib/libssl.so.3", "unknown: /usr/lib/libssl.so.3")]:
            with self.subTest(path=path):
                self.assertEqual(components.library_component(path), component)

    def test_a_linker_map_gives_the_archives_it_pulled_members_from_and_the_objects_it_loaded(self):
        folder = tempfile.mkdtemp(prefix="torvik-licence-")
        self.addCleanup(shutil.rmtree, folder)
        linker_map = os.path.join(folder, "link.map")
        with open(linker_map, "w", encoding="utf-8") as f:
            f.write("Archive member included to satisfy reference by file (symbol)\n\n"
                    "/usr/lib/libz.a(deflate.o)\n                              mesh.o (deflate)\n"
                    "/usr/lib/gcc/libstdc++.a(string-inst.o)\n                              mesh.o (_ZNSs)\n\n"
                    "Discarded input sections\n\n /usr/lib/libunused.a(x.o)\n\n"
                    "Linker script and memory map\n\nLOAD /usr/lib/crt2.o\nLOAD /usr/lib/libnever.a\n")
        self.assertEqual(components.map_inputs(linker_map),
                         {"/usr/lib/libz.a", "/usr/lib/gcc/libstdc++.a", "/usr/lib/crt2.o"})


class HostLoadedLibrariesTest(unittest.TestCase):
    def test_no_library_a_host_loads_includes_a_gpl_only_cgal_header(self):
        for output in Arguments.host_loaded:
            with self.subTest(library=output):
                headers = components.included_headers(Arguments.tree, components.object_files(Arguments.tree, output))
                gpl = sorted(path for path in headers if components.CGAL_FOLDER in path and
                             components.gpl_only(components.cgal_header_licence(path)[1] or "GPL-unknown"))
                self.assertEqual(gpl, [], f"{output} includes CGAL headers under the GPL alone (or that name "
                                 "no licence); such code belongs in the command line's own checks")

    def test_the_command_line_is_where_the_gpl_headers_are(self):
        # The scan sees GPL headers where they are: the command line's self-intersection
        # check. Should that check leave, the notices' GPL entry goes with it.
        for output in Arguments.programs:
            held = built_components()[f"{Arguments.platform}/{os.path.basename(output)}"]
            self.assertIn("CGAL Polygon_mesh_processing (GPL-3.0-or-later OR LicenseRef-Commercial)", held)


class NoticesTest(unittest.TestCase):
    def test_every_component_of_a_shipped_file_is_named_with_that_file(self):
        entries = notices.components()
        missing = []
        for shipped, held in sorted(built_components().items()):
            for component, evidence in sorted(held.items()):
                entry = notices.entry_for(entries, component)
                if entry is None or not notices.names_file(entry, shipped):
                    missing.append(f"{shipped}: {component} (from {sorted(evidence)[0]})")
        self.assertEqual(missing, [], "THIRD-PARTY-NOTICES does not name these components of shipped files")

    def test_the_notices_name_no_file_of_this_build_for_a_component_it_lacks(self):
        held = built_components()
        entries = notices.components()
        stale = []
        for entry in entries:
            for shipped in held:
                if not any(pattern == shipped for pattern in notices.entry_files(entry)):
                    continue
                if not any(notices.entry_for([entry], component) for component in held[shipped]):
                    stale.append(f"{entry['Component']}: {shipped}")
        self.assertEqual(stale, [], "THIRD-PARTY-NOTICES names files that do not hold these components")

    def test_each_entry_has_a_licence_and_names_files(self):
        for entry in notices.components():
            with self.subTest(component=entry["Component"]):
                self.assertTrue(entry.get("Licence"))
                self.assertTrue(notices.entry_files(entry))
                self.assertTrue(entry.get("Copyright"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tree", required=True)
    parser.add_argument("--platform", required=True, choices=["linux-x86_64", "windows-x86_64", "web"])
    parser.add_argument("--host-loaded", action="append", default=[])
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--site")
    known, rest = parser.parse_known_args()
    Arguments.tree, Arguments.platform, Arguments.site = os.path.abspath(known.tree), known.platform, known.site
    Arguments.host_loaded, Arguments.programs = known.host_loaded, known.program
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
