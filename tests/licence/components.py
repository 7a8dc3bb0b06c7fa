# SPDX-License-Identifier: MIT
"""What of other people's code a built file holds or links, read from the build itself:
the headers its objects were compiled from (Ninja's record of the compiler's
dependency output, `ninja -t deps`), the archive members and objects its link took in
(the link run again into a scratch file with a linker map, or a trace where the
linker has no map), and the shared libraries it names (ELF NEEDED, PE imports).

Each piece is told by its path: CGAL's headers by their own SPDX line and the package
their $URL line names, Boost's by their folder, libraries by their file names. A piece
this module cannot tell comes back as a component of its own, "unknown: PATH", so that
nothing new slips past a check that compares the components with the notices.
"""

import os
import re
import shlex
import subprocess
import tempfile

# Headers and libraries of the build machine, as the compiler and the linker name them.
CGAL_FOLDER = "/include/CGAL/"
BOOST_FOLDER = "/include/boost/"
# How many lines of a CGAL header hold its $URL and SPDX lines (they open the file).
CGAL_HEADER_LINES = 30


def run(command, cwd=None, env=None):
    done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def build_commands(tree, output):
    """Every command that builds OUTPUT (a path relative to TREE), in order."""
    return run(["ninja", "-C", tree, "-t", "commands", output]).splitlines()


def object_files(tree, output):
    """The objects compiled for OUTPUT, its static libraries' included."""
    objects = []
    for command in build_commands(tree, output):
        found = re.search(r" -o (\S+\.(?:o|obj))(?: |$)", command)
        if found and " -c " in command:
            objects.append(found.group(1))
    return objects


def included_headers(tree, objects):
    """Every header the compiler read for OBJECTS, as real paths."""
    headers = set()
    for line in run(["ninja", "-C", tree, "-t", "deps", *objects]).splitlines():
        if line.startswith("    "):
            headers.add(os.path.realpath(os.path.join(tree, line.strip())))
    return headers


def cgal_header_licence(path):
    """A CGAL header's (package, SPDX expression); None for either it does not say."""
    package = expression = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for _, line in zip(range(CGAL_HEADER_LINES), f):
            url = re.search(r"\$URL: \S+/blob/[^/]+/([^/]+)/", line)
            if url:
                package = url.group(1)
            spdx = re.search(r"SPDX-License-Identifier:\s*(.+?)\s*$", line)
            if spdx:
                expression = spdx.group(1)
    return package, expression


def gpl_only(expression):
    """Whether an SPDX expression leaves us the GPL alone: a GPL term and no other
    than a commercial licence we do not hold."""
    terms = [term.strip("() ") for term in re.split(r"\bOR\b", expression)]
    terms = [term for term in terms if not term.startswith("LicenseRef-Commercial")]
    return bool(terms) and all(re.match(r"(?:AGPL|GPL)-", term) for term in terms)


def header_components(headers):
    """{component: {header, ...}} of other people's headers among HEADERS. A CGAL header
    is "CGAL PACKAGE (SPDX)", with "unknown" for what it does not say."""
    components = {}
    for path in sorted(headers):
        if CGAL_FOLDER in path:
            package, expression = cgal_header_licence(path)
            name = f"CGAL {package or 'unknown'} ({expression or 'unknown'})"
        elif BOOST_FOLDER in path:
            name = "Boost"
        else:
            continue
        components.setdefault(name, set()).add(path)
    return components


# Libraries and runtime objects of the toolchains, by file name: (pattern, component).
LIBRARY_NAMES = [
    (r"libgmp(xx)?\.(so|a)", "GMP"),
    (r"libmpfr\.(so|a)", "MPFR"),
    (r"libz\.(so|a)", "zlib"),
    (r"libpng[0-9]*\.(so|a)", "libpng"),
    (r"(libstdc\+\+|libsupc\+\+|libgcc(_s|_eh)?|libssp|libatomic|libquadmath)\.(so|a)|crt(begin|end)S?\.o",
     "GCC runtime libraries"),
    (r"lib(pthread|winpthread)\.a", "winpthreads"),
    (r"(lib(mingw32|mingwex|msvcrt|moldname|ucrt[a-z]*)\.a|(dll)?crt2\.o)", "mingw-w64 runtime"),
    # Import libraries of Windows' own DLLs: only the names of their functions.
    (r"lib(kernel32|user32|gdi32|winspool|shell32|ole32|oleaut32|uuid|comdlg32|advapi32)\.a", None),
    (r"(libc|libm|libmvec|libpthread|libdl|librt|ld-linux-x86-64)\.so|lib(c|m)_nonshared\.a|crt[1in]\.o"
     r"|S?crt1\.o|Scrt1\.o", "GNU C Library"),
    # Emscripten's system libraries (its cache, sysroot/lib/wasm32-emscripten/).
    (r"lib(c|stubs|noexit|sockets|standalonewasm|dlmalloc|emmalloc|lto-c|c-debug)(-[a-z0-9-]+)?\.a",
     "Emscripten's runtime"),
    (r"lib(c\+\+|c\+\+abi|unwind|compiler_rt)(-[a-z0-9-]+)?\.a", "LLVM's C++ runtime"),
]
# The shared libraries that a PE file imports and Windows itself provides.
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll", "shell32.dll",
                "ole32.dll", "oleaut32.dll", "ws2_32.dll", "bcrypt.dll"}


def library_component(path):
    """The component a linked file belongs to: a name, None for the system's own import
    libraries, or "unknown: PATH"."""
    name = os.path.basename(path)
    for pattern, component in LIBRARY_NAMES:
        if re.fullmatch(f"(?:{pattern})" + r"(\.[0-9.]+)?", name):
            return component
    return f"unknown: {path}"


def link_command(tree, output):
    """The command that links OUTPUT, as a list, with its output sent to PLACE later."""
    command = build_commands(tree, output)[-1]
    command = re.sub(r"^: && | && :$", "", command)
    return shlex.split(command)


def linked_inputs(tree, output):
    """The files from outside TREE that the link of OUTPUT took in: the objects it was
    given and the archive members it pulled, by the archives' and objects' real paths.
    The link runs again into a scratch folder, with a linker map (GNU ld) or a trace
    (wasm-ld), and leaves the build tree as it was."""
    command = link_command(tree, output)
    wasm = os.path.basename(command[0]).startswith("em")
    with tempfile.TemporaryDirectory(prefix="torvik-link-") as scratch:
        place = os.path.join(scratch, os.path.basename(output))
        relinked = []
        skip = False
        for word in command:
            if skip:
                relinked.append(place)
                skip = False
            elif word == "-o":
                relinked.append(word)
                skip = True
            elif word.startswith("-Wl,--out-implib,"):
                continue
            else:
                relinked.append(word)
        if wasm:
            relinked.append("-Wl,--trace")
            # Emscripten's tools find their Node modules there (as the preset says).
            listed = run(relinked, cwd=tree, env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
            inputs = {re.sub(r"\(.*\)$", "", line.strip()) for line in listed.splitlines()
                      if line.strip().endswith((")", ".o", ".a"))}
        else:
            linker_map = os.path.join(scratch, "link.map")
            run(relinked + [f"-Wl,-Map,{linker_map}"], cwd=tree)
            inputs = map_inputs(linker_map)
    outside = set()
    for path in inputs:
        real = os.path.realpath(os.path.join(tree, path))
        if not real.startswith(os.path.realpath(tree) + os.sep) and not real.startswith(SOURCE + os.sep):
            outside.add(real)
    return outside


SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def map_inputs(path):
    """From a GNU ld map: the archives whose members were included and the objects
    loaded directly."""
    inputs = set()
    section = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("Archive member included"):
                section = "archives"
            elif line.startswith(("Discarded input sections", "Allocating common symbols",
                                  "Memory Configuration", "As-needed library")):
                section = None
            elif section == "archives" and line[:1] not in ("", " ", "\n"):
                inputs.add(re.sub(r"\(.*$", "", line.strip()))
            elif line.startswith("LOAD ") and line.strip().endswith((".o", ".obj")):
                inputs.add(line.split(None, 1)[1].strip())
    return inputs


def shared_libraries(path):
    """The shared libraries a built file names: ELF NEEDED entries or PE imports."""
    with open(path, "rb") as f:
        magic = f.read(4)
    if magic == b"\x7fELF":
        listed = run(["readelf", "-d", path])
        return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", listed)
    if magic[:2] == b"MZ":
        listed = run(["x86_64-w64-mingw32-objdump", "-p", path])
        return re.findall(r"^\s*DLL Name: (\S+)", listed, re.MULTILINE)
    return []


def shared_library_component(name):
    if name.lower() in WINDOWS_DLLS:
        return None
    return library_component(name)


def built_file_components(tree, output):
    """{component: {evidence, ...}} for the built file OUTPUT of TREE."""
    components = header_components(included_headers(tree, object_files(tree, output)))
    for path in linked_inputs(tree, output):
        component = library_component(path)
        if component is not None:
            components.setdefault(component, set()).add(path)
    for name in shared_libraries(os.path.join(tree, output)):
        component = shared_library_component(name)
        if component is not None:
            components.setdefault(component, set()).add(name)
    return components
