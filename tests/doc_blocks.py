# SPDX-License-Identifier: MIT
"""The commands and code the manuals show, for the tests that run them as written.

A block that a test runs is marked in the Markdown (README.md or a page of docs/) by an
HTML comment on the line before its fence, which a reader of the page does not see:

    <!-- test: release -->
    ```sh
    bash scripts/release.sh
    ```

A test asks for the block by its name, wherever it stands; the prose around it and the
order of the pages can change freely. A name that no page marks, or that two pages
mark, or a mark with no fence after it, is an error that names the mark.

From a shell: python3 tests/doc_blocks.py NAME [ROOT] prints the block (ROOT: the top
of a checkout, default this one).
"""

import glob
import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARK = re.compile(r"^<!-- test: ([a-z0-9-]+) -->$")
FENCE = re.compile(r"^(`{3,})[^`]*$")


class MissingBlock(LookupError):
    pass


def pages(root=REPO):
    """The Markdown a user reads: the front page and the manuals."""
    return [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))


def marked_blocks(path):
    """{name: lines} of the marked blocks of one page."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    blocks = {}
    for number, line in enumerate(lines):
        mark = MARK.match(line)
        if not mark:
            continue
        name = mark.group(1)
        where = f"{os.path.relpath(path)}:{number + 1}"
        fence = FENCE.match(lines[number + 1]) if number + 1 < len(lines) else None
        if fence is None:
            raise MissingBlock(f"{where}: the mark <!-- test: {name} --> is not followed by a fenced block")
        end = next((k for k in range(number + 2, len(lines)) if lines[k] == fence.group(1)), None)
        if end is None:
            raise MissingBlock(f"{where}: the block marked {name} has no closing fence")
        if name in blocks:
            raise MissingBlock(f"{where}: a second block marked {name}")
        blocks[name] = lines[number + 2:end]
    return blocks


def block(name, root=REPO):
    """The lines of the block marked `<!-- test: name -->`, in whichever page holds it."""
    found = []
    for path in pages(root):
        lines = marked_blocks(path).get(name)
        if lines is not None:
            found.append((path, lines))
    if not found:
        raise MissingBlock(f"no page marks a block <!-- test: {name} --> (README.md, docs/*.md): "
                           "a test runs that block as written, so the mark must stay before its fence")
    if len(found) > 1:
        raise MissingBlock(f"the block {name} is marked in {', '.join(p for p, _ in found)}: one page must hold it")
    return found[0][1]


def text(name, root=REPO):
    return "\n".join(block(name, root)) + "\n"


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        raise SystemExit("usage: doc_blocks.py NAME [ROOT]")
    try:
        sys.stdout.write(text(sys.argv[1], *sys.argv[2:]))
    except MissingBlock as error:
        raise SystemExit(f"doc_blocks.py: {error}")
