# SPDX-License-Identifier: MIT
"""The manuals as a reader meets them: the package's Python blocks run as written, the
marked blocks the other tests run are found by their marks, and every relative link
and anchor leads somewhere."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from support import BUILD, REPO

sys.path.insert(0, os.path.join(REPO, "tests"))
import doc_blocks  # noqa: E402


class PackageBlocksTest(unittest.TestCase):
    def test_the_package_blocks_run_as_written(self):
        blocks = [doc_blocks.text("python-package"), doc_blocks.text("python-mate")]
        self.assertIn("module.mate(", blocks[1])
        self.assertIn("width=", blocks[0])
        # Their paths are the checkout's: python/ and build/linux-release/ as seen from a
        # folder of their own, where the files they write land.
        folder = tempfile.mkdtemp(prefix="torvik-readme-")
        self.addCleanup(shutil.rmtree, folder)
        os.symlink(os.path.join(REPO, "python"), os.path.join(folder, "python"))
        os.makedirs(os.path.join(folder, "build"))
        os.symlink(BUILD, os.path.join(folder, "build", "linux-release"))
        environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        done = subprocess.run([sys.executable, "-c", "".join(blocks)], cwd=folder, env=environment,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("True True", done.stdout)  # the placed mate: closed, facing outwards
        self.assertEqual(sorted(n for n in os.listdir(folder) if "." in n), ["flat.obj", "ring.3mf", "ring.dxf", "ring.stl", "ring.svg"])


class BoreBlockTest(unittest.TestCase):
    def test_the_bore_block_runs_as_written_after_the_package_block(self):
        blocks = [doc_blocks.text("python-package"), doc_blocks.text("python-bore")]
        self.assertIn("bore=", blocks[1])
        folder = tempfile.mkdtemp(prefix="torvik-bore-doc-")
        self.addCleanup(shutil.rmtree, folder)
        os.symlink(os.path.join(REPO, "python"), os.path.join(folder, "python"))
        os.makedirs(os.path.join(folder, "build"))
        os.symlink(BUILD, os.path.join(folder, "build", "linux-release"))
        environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        done = subprocess.run([sys.executable, "-c", "".join(blocks)], cwd=folder, env=environment,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(folder, "disc.stl")))
        self.assertTrue(os.path.isfile(os.path.join(folder, "disc.svg")))


class MarkedBlocksTest(unittest.TestCase):
    """How a test finds its block: by the mark alone, and loudly when it cannot."""

    def checkout(self, pages):
        root = tempfile.mkdtemp(prefix="torvik-doc-blocks-")
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "docs"))
        for name, text in pages.items():
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def test_a_block_is_found_by_its_mark_in_any_page(self):
        root = self.checkout({"README.md": "# Front\n\n```sh\nunmarked\n```\n",
                              "docs/cli.md": "Prose.\n<!-- test: run -->\n````sh\nfirst\n```\nsecond\n````\nMore.\n"})
        self.assertEqual(doc_blocks.block("run", root), ["first", "```", "second"])

    def test_a_missing_doubled_or_broken_mark_names_itself(self):
        cases = {
            "missing": ({"README.md": "```sh\nbash scripts/release.sh\n```\n"}, "no page marks a block <!-- test: run -->"),
            "doubled": ({"README.md": "<!-- test: run -->\n```\na\n```\n",
                         "docs/x.md": "<!-- test: run -->\n```\nb\n```\n"}, "the block run is marked in"),
            "no fence": ({"README.md": "<!-- test: run -->\n\n```\na\n```\n"}, "is not followed by a fenced block"),
            "unclosed": ({"README.md": "<!-- test: run -->\n```\na\n"}, "has no closing fence"),
        }
        for case, (pages, message) in cases.items():
            with self.subTest(case):
                with self.assertRaises(doc_blocks.MissingBlock) as raised:
                    doc_blocks.block("run", self.checkout(pages))
                self.assertIn(message, str(raised.exception))

    def test_every_mark_the_tests_ask_for_is_there(self):
        asked = set()
        for path in glob.glob(os.path.join(REPO, "tests", "**", "*"), recursive=True):
            if os.path.isfile(path) and path.endswith((".py", ".sh")):
                with open(path, encoding="utf-8") as f:
                    for called, run in re.findall(r'(?:documented_block|doc_blocks\.block|doc_blocks\.text)\("([a-z0-9-]+)"'
                                                  r"|doc_blocks\.py ([a-z0-9-]+)", f.read()):
                        asked.add(called or run)
        asked.discard("run")  # the fixtures above
        marked = set()
        for page in doc_blocks.pages():
            marked |= set(doc_blocks.marked_blocks(page))
        self.assertTrue(asked, "no test asks for a marked block")
        self.assertLessEqual(asked, marked)


def anchors(path):
    """The anchors a Markdown renderer gives the page's headings."""
    seen, found = {}, set()
    in_code = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("```"):
                in_code = not in_code
            if in_code or not line.startswith("#"):
                continue
            slug = re.sub(r"[^\w\- ]", "", line.lstrip("#").strip().lower()).replace(" ", "-")
            count = seen.get(slug, 0)
            seen[slug] = count + 1
            found.add(slug if count == 0 else f"{slug}-{count}")
    return found


class LinksTest(unittest.TestCase):
    def test_every_relative_link_and_anchor_resolves(self):
        pages = [os.path.join(REPO, "README.md")] + glob.glob(os.path.join(REPO, "docs", "**", "*.md"), recursive=True)
        for page in pages:
            with open(page, encoding="utf-8") as f:
                text = re.sub(r"^```.*?^```$", "", f.read(), flags=re.MULTILINE | re.DOTALL)
            for target in re.findall(r"\]\(([^)\s]+)\)", text):
                if re.match(r"[a-z]+:", target):
                    continue
                with self.subTest(page=os.path.relpath(page, REPO), link=target):
                    name, _, anchor = target.partition("#")
                    linked = os.path.normpath(os.path.join(os.path.dirname(page), name)) if name else page
                    self.assertTrue(os.path.exists(linked), f"{target}: no file {os.path.relpath(linked, REPO)}")
                    if anchor:
                        self.assertIn(anchor, anchors(linked), f"{target}: no such heading")


if __name__ == "__main__":
    unittest.main()
