# SPDX-License-Identifier: MIT
"""THIRD-PARTY-NOTICES as records: paragraphs of "Field: value" lines, a value going on
over the lines that start with a space, paragraphs apart by a blank line (the layout
of Debian's machine-readable copyright files)."""

import fnmatch
import os
import re

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOTICES = os.path.join(SOURCE, "THIRD-PARTY-NOTICES")


def paragraphs(text):
    """Each paragraph of TEXT that holds fields, as {field: value}; a value's lines are
    joined by newlines, without their leading space."""
    found = []
    for block in re.split(r"\n\s*\n", text):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith(" ") and name:
                fields[name] += "\n" + line[1:]
            else:
                match = re.match(r"([A-Z][A-Za-z ]*): ?(.*)$", line)
                if not match:
                    fields, name = {}, None
                    break
                name = match.group(1)
                fields[name] = match.group(2)
        if fields:
            found.append(fields)
    return found


def components(path=NOTICES):
    """The entries of the notices that name a component."""
    with open(path, encoding="utf-8") as f:
        return [entry for entry in paragraphs(f.read()) if "Component" in entry]


def entry_files(entry):
    return entry.get("Files", "").split()


def names_file(entry, shipped):
    """Whether ENTRY's Files name SHIPPED ("platform/name"), a pattern included."""
    return any(fnmatch.fnmatchcase(shipped, pattern) for pattern in entry_files(entry))


def cgal_licence(expression):
    """The licence we take a CGAL header under: its SPDX expression less the commercial
    licence we do not hold."""
    terms = [term.strip() for term in expression.split(" OR ")]
    return " OR ".join(term for term in terms if not term.startswith("LicenseRef-Commercial"))


def entry_for(entries, component):
    """The entry that names a derived COMPONENT: "CGAL PACKAGE (SPDX)" by its package and
    licence, any other by its name. None when no entry does."""
    cgal = re.fullmatch(r"CGAL (\S+) \((.+)\)", component)
    for entry in entries:
        if cgal:
            if (entry["Component"].startswith("CGAL") and cgal.group(1) in entry.get("Packages", "").split()
                    and entry.get("Licence") == cgal_licence(cgal.group(2))):
                return entry
        elif entry["Component"] == component:
            return entry
    return None
