# SPDX-License-Identifier: MIT
"""Every file of ours in the repository opens with its licence's SPDX line, in its own
comment syntax (after a shebang, where it has one): a new file that leaves it out
fails here. Data files carry none, by kind: they are read by programs that want them
exactly as they are, or are not ours (DATA_KINDS).

Run from anywhere: python3 tests/licence/spdx_lines_test.py
"""

import fnmatch
import os
import re
import subprocess
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPDX_LINE = re.compile(r"^\W*SPDX-License-Identifier: MIT\b")

# The tracked files that carry no SPDX line, each kind with the reason.
DATA_KINDS = [
    ("*.json", "package manifests and presets: JSON has no comments"),
    ("*.ini", "settings files, read by the module byte for byte (examples, fixtures)"),
    ("*.png", "pictures"),
    ("*.svg", "outline samples, compared with what torvik writes"),
    ("*.dxf", "outline samples, compared with what torvik writes"),
    ("fuzz/corpus/*", "fuzz inputs"),
    ("tests/web/value_text_corpus_bits.txt", "expected bits, compared line by line"),
    ("docs/windows-hosts.txt", "the Windows zip's README.txt, for its readers as it is"),
    ("packaging/debian/changelog.in", "Debian's changelog format has no comments"),
    ("packaging/debian/control.in", "dpkg reads every line of a control file"),
    ("packaging/debian/copyright", "the Debian copyright file names the licences itself"),
    ("LICENSE", "the licence's own text"),
    ("THIRD-PARTY-NOTICES", "the others' notices"),
    (".ci/run", "not ours: the CI machine's"),
]


def tracked_files():
    listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z"], capture_output=True, text=True, check=True)
    return [name for name in listed.stdout.split("\0") if name]


def data_kind(name):
    for pattern, _ in DATA_KINDS:
        if fnmatch.fnmatchcase(name, pattern) or fnmatch.fnmatchcase(os.path.basename(name), pattern):
            return pattern
    return None


def opens_with_spdx_line(path):
    with open(path, "rb") as f:
        lines = f.read(4096).decode("utf-8", errors="replace").splitlines()[:2]
    if lines and lines[0].startswith("#!"):
        lines = lines[1:]
    return bool(lines) and bool(SPDX_LINE.match(lines[0]))


class SpdxLinesTest(unittest.TestCase):
    def test_every_tracked_file_of_ours_opens_with_the_spdx_line(self):
        files = tracked_files()
        self.assertGreater(len(files), 0)
        missing = [name for name in files if data_kind(name) is None and os.path.isfile(os.path.join(SOURCE, name))
                   and not opens_with_spdx_line(os.path.join(SOURCE, name))]
        self.assertEqual(missing, [], "files of ours without an SPDX-License-Identifier: MIT line at the top "
                         "(a data file of a new kind goes in DATA_KINDS, with its reason)")

    def test_each_data_kind_still_names_a_tracked_file(self):
        # A kind that names nothing any more would let a later file of ours slip by.
        files = tracked_files()
        for pattern, _ in DATA_KINDS:
            with self.subTest(kind=pattern):
                self.assertTrue(any(data_kind(name) == pattern for name in files))


if __name__ == "__main__":
    unittest.main()
