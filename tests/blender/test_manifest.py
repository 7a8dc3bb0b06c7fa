# SPDX-License-Identifier: MIT
"""The add-on zip as Blender 4.2 and later install it, from its blender_manifest.toml
(read against the extension manifest's documented schema: its required fields and
their types, its id and version forms, the tagline's and the permissions' limits, SPDX
licence ids and platform names from Blender's lists), and the licence files it carries.
No Blender 4.2 is installed here; the zip's install in Blender 3.4 is tests/blender/run.sh's.

Run by the system Python (tomllib, 3.11; Blender's own Python may be older), from the
top of the checkout: python3 tests/blender/test_manifest.py ZIP
"""

import os
import re
import sys
import tomllib
import unittest
import zipfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FOLDER = "torvik_blender/"
# The fields every manifest has, and their types.
REQUIRED = {"schema_version": str, "id": str, "version": str, "name": str, "tagline": str, "maintainer": str,
            "type": str, "blender_version_min": str, "license": list}
OPTIONAL = {"website": str, "tags": list, "blender_version_max": str, "copyright": list, "platforms": list,
            "wheels": list, "permissions": dict, "build": dict}
PLATFORMS = {"windows-x64", "windows-arm64", "macos-x64", "macos-arm64", "linux-x64"}
PERMISSIONS = {"files", "network", "clipboard", "camera", "microphone"}
# Licences Blender's extensions platform takes, as SPDX ids (a subset: those it lists).
SPDX_IDS = {"GPL-2.0-or-later", "GPL-3.0-or-later", "LGPL-2.1-or-later", "LGPL-3.0-or-later", "BSD-1-Clause",
            "BSD-2-Clause", "BSD-3-Clause", "BSL-1.0", "CC0-1.0", "MIT", "MIT-0", "MPL-2.0", "Pixar", "Zlib"}
TEXT_LIMIT = 64  # characters of a tagline and of a permission's reason
SEMVER = r"(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)"


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(Torvik VERSION ([0-9.]+)", f.read(), re.MULTILINE).group(1)


class ManifestTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = archive.namelist()
            cls.manifest = tomllib.loads(archive.read(FOLDER + "blender_manifest.toml").decode("utf-8"))
            cls.files = {name: archive.read(FOLDER + name) for name in ("LICENSE", "THIRD-PARTY-NOTICES")}

    def test_it_lies_beside_the_add_ons_init_in_the_zips_one_folder(self):
        # An extension's files may lie in one folder of the zip; bl_info's install wants it.
        self.assertTrue(all(name.startswith(FOLDER) for name in self.names))
        self.assertIn(FOLDER + "__init__.py", self.names)

    def test_the_fields_are_those_of_the_schema_with_their_types(self):
        for field, kind in REQUIRED.items():
            with self.subTest(field=field):
                self.assertIsInstance(self.manifest.get(field), kind)
        self.assertEqual(set(self.manifest) - set(REQUIRED) - set(OPTIONAL), set())
        for field, kind in OPTIONAL.items():
            if field in self.manifest:
                self.assertIsInstance(self.manifest[field], kind, field)

    def test_its_values(self):
        m = self.manifest
        self.assertEqual((m["schema_version"], m["id"], m["type"]), ("1.0.0", "torvik_blender", "add-on"))
        self.assertTrue(m["id"].isidentifier())
        self.assertEqual(m["version"], project_version())
        self.assertRegex(m["version"], f"^{SEMVER}$")
        self.assertRegex(m["blender_version_min"], f"^{SEMVER}$")
        self.assertGreaterEqual(tuple(map(int, m["blender_version_min"].split("."))), (4, 2, 0))
        self.assertLessEqual(len(m["tagline"]), TEXT_LIMIT)
        self.assertNotRegex(m["tagline"], r"[.!?]$")
        self.assertEqual(m["license"], ["SPDX:MIT"])
        for licence in m["license"]:
            self.assertIn(licence.removeprefix("SPDX:"), SPDX_IDS)
            self.assertTrue(licence.startswith("SPDX:"))
        self.assertEqual(m["platforms"], ["linux-x64", "windows-x64"])
        self.assertLessEqual(set(m["platforms"]), PLATFORMS)

    def test_each_permission_has_a_short_reason(self):
        permissions = self.manifest["permissions"]
        self.assertEqual(set(permissions), {"files"})
        self.assertLessEqual(set(permissions), PERMISSIONS)
        for name, reason in permissions.items():
            with self.subTest(permission=name):
                self.assertIsInstance(reason, str)
                self.assertTrue(0 < len(reason) <= TEXT_LIMIT)
                self.assertNotRegex(reason, r"[.!?]$")

    def test_bl_info_and_the_manifest_agree(self):
        with zipfile.ZipFile(ZIP) as archive:
            init = archive.read(FOLDER + "__init__.py").decode("utf-8")
        version = re.search(r'"version": \(([0-9, ]+)\)', init).group(1).replace(" ", "").replace(",", ".")
        name = re.search(r'"name": "([^"]+)"', init).group(1)
        self.assertEqual((version, name), (self.manifest["version"], self.manifest["name"]))

    def test_it_carries_the_licence_and_the_notices(self):
        for name, held in self.files.items():
            with open(os.path.join(REPO, name), "rb") as f:
                self.assertEqual(held, f.read(), name)


if __name__ == "__main__":
    ZIP = sys.argv.pop(1)
    unittest.main()
