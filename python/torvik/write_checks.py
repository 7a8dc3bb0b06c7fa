# SPDX-License-Identifier: MIT
"""What the package checks of a file's path before it writes, what it says when the
write fails, and its warnings on keywords that do nothing for the file asked for.

The warnings are the hosts' library's words (TorvikOptionWarning), the ones `torvik`
prints for its options, so that every host warns alike. An OSError names the path the
caller gave, never a temporary name beside it.
"""

import contextvars
import errno
import functools
import os
import warnings

from . import _native

# TORVIK_USES_* of include/torvik/torvik_host.h, by the mesh library's format codes:
# STL, OBJ and PLY follow the up axis, then GLB, 3MF, and the outlines SVG and DXF.
_USES_OF_FORMAT = {0: 0x1, 1: 0x1, 2: 0x1, 3: 0x2, 4: 0x4, 5: 0x8, 6: 0x8}
_USES_WIDTH = 0x100

# Set while write runs, so that the file_bytes it calls does not warn a second time.
_warned_by_write = contextvars.ContextVar("torvik_warned_by_write", default=False)


def target_path(path):
    """`path` (str, bytes or os.PathLike) as the str the write uses, checked before any
    byte is made: ValueError for a NUL in it, FileNotFoundError naming the folder that
    is missing."""
    target = os.fsdecode(os.fspath(path))
    if "\0" in target:
        raise ValueError(f"no file {target!r}: a file name cannot hold a NUL character")
    folder = os.path.dirname(os.path.abspath(target))
    if not os.path.isdir(folder):
        raise FileNotFoundError(errno.ENOENT, f"no folder {folder} to write into", target)
    return target


def named_error(error, target):
    """`error` as an OSError of the same kind that names `target`, the caller's path."""
    if error.filename == target and error.filename2 is None:
        return error
    reason = error.strerror or str(error)
    if error.errno is None:
        return OSError(f"{reason}: {target!r}")
    return OSError(error.errno, reason, target)


def _idle_keyword_warnings(file_name, up, width, annotate, kerf=0.0):
    """The hosts' library's warnings on the keywords given that do nothing for a file
    named `file_name`."""
    encoded = os.fsencode(file_name)
    code = _native.mesh_library().TorvikMeshFormatOf(encoded) if b"\0" not in encoded else -1
    if code not in _USES_OF_FORMAT:
        return []
    uses = _USES_OF_FORMAT[code] | (_USES_WIDTH if width is not None else 0)
    # A keyword at its default does nothing anywhere, so only those given otherwise count.
    given = [name for name, differs in (("up", up == "y"), ("width", width is not None), ("annotate", annotate is True),
                                        ("kerf", kerf != 0))
             if differs]
    texts = [_native.host_text("TorvikOptionWarning", name.encode(), uses) for name in given]
    return [text for text in texts if text]


def _keywords(function, arguments, keywords):
    """Every parameter of `function` by name, as the call would bind it, defaults applied:
    inspect's BoundArguments.arguments. A call that binds is bound from the function's
    code and defaults, without importing inspect, which takes about 6 ms to import, more
    than the rest of what a script that writes one file imports; any other call is left
    to inspect, whose TypeError says what is wrong."""
    code = function.__code__
    positional = code.co_varnames[:code.co_argcount]
    names = code.co_varnames[:code.co_argcount + code.co_kwonlyargcount]
    defaults = dict(zip(positional[len(positional) - len(function.__defaults__ or ()):], function.__defaults__ or ()))
    defaults.update(function.__kwdefaults__ or {})
    given = dict(zip(positional, arguments))
    plain = (not code.co_flags & (_VARARGS | _VARKEYWORDS) and not code.co_posonlyargcount
             and len(arguments) <= code.co_argcount)
    if plain and all(name in names and name not in given for name in keywords):
        given.update(keywords)
        if all(name in given or name in defaults for name in names):
            return {name: given[name] if name in given else defaults[name] for name in names}
    import inspect

    bound = inspect.signature(function).bind(*arguments, **keywords)
    bound.apply_defaults()
    return bound.arguments


# The code flags of a function that takes *args or **kwargs (inspect.CO_VARARGS, CO_VARKEYWORDS).
_VARARGS = 0x04
_VARKEYWORDS = 0x08


def warning_idle_keywords(function):
    """file_bytes that warns, once it has made the bytes, about each keyword that does
    nothing for the file's format."""

    @functools.wraps(function)
    def checked(*arguments, **keywords):
        made = function(*arguments, **keywords)
        if not _warned_by_write.get():
            given = _keywords(function, arguments, keywords)
            for text in _idle_keyword_warnings(os.fspath(given["file_name"]), given["up"], given["width"],
                                               given["annotate"], given["kerf"]):
                warnings.warn(text, UserWarning, stacklevel=2)
        return made

    return checked


def checked_before_writing(function):
    """write with its path checked first (target_path), its OSErrors naming the caller's
    path, and its warnings on keywords that do nothing, once the file is written."""

    @functools.wraps(function)
    def checked(*arguments, **keywords):
        given = _keywords(function, arguments, keywords)
        target = target_path(given["path"])
        given["path"] = target
        token = _warned_by_write.set(True)
        try:
            function(**given)
        except OSError as error:
            raise named_error(error, target) from error
        finally:
            _warned_by_write.reset(token)
        for text in _idle_keyword_warnings(target, given["up"], given["width"], given["annotate"], given["kerf"]):
            warnings.warn(text, UserWarning, stacklevel=2)

    return checked
