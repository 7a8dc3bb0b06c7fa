# SPDX-License-Identifier: MIT
"""Loading a module file and calling its two exports, as any host does."""

import _thread
import ctypes
import os
import stat
import sys

from . import _native
from .checks import bore_text
from .errors import ModuleFileError, ModuleNameError, SettingsFileError
from .grid import MESH_BUFFER_SIZE, read_grid
from .parts import mate
from .settings_text import DEFAULTS, settings_text

PLUGIN_NAME = "Torvik,6"


def utf16_units(text):
    """`text` as NUL-terminated UTF-16 code units in a ctypes array.

    Built by hand because ctypes' wide strings are 4-byte units where wchar_t is, on
    Linux. Lone surrogates (file names that are not valid Unicode) pass through.
    """
    encoded = text.encode("utf-16-le", "surrogatepass")
    count = len(encoded) // 2
    units = (ctypes.c_uint16 * (count + 1)).from_buffer_copy(encoded + b"\0\0")
    return units


def _read_utf16(address):
    units = ctypes.cast(address, ctypes.POINTER(ctypes.c_uint16))
    data = bytearray()
    for k in range(64):  # the name is short; a longer answer is not the module's
        unit = units[k]
        if unit == 0:
            break
        data += unit.to_bytes(2, "little")
    return data.decode("utf-16-le", "replace")


# TorvikCheckSettingsFile's verdicts (include/torvik/torvik_host.h).
_SETTINGS_FILE_READ = 0
_SETTINGS_FILE_MISSING = 1
_REASON_SIZE = 256


def _platform_path(path):
    """`path` as the platform's file calls take it: UTF-16 units on Windows (as the
    module is given them), the file system's bytes elsewhere."""
    if sys.platform == "win32":
        return utf16_units(path)
    return ctypes.create_string_buffer(os.fsencode(path))


def _write_all(handle, data):
    while data:
        data = data[os.write(handle, data):]


def _settings_in_memory():
    """Whether Module.build can hand the module a file in memory: Linux, with /proc,
    through which the module opens it by name."""
    return hasattr(os, "memfd_create") and os.path.isdir("/proc/self/fd")


class _Loaded:
    """One loaded module file: its exports and the lock that keeps calls apart."""

    def __init__(self, path):
        _native.host_library()  # the module's file rules: no module is used without them
        _check_module_file(path)
        try:
            library = ctypes.CDLL(path)
        except OSError as error:
            raise ModuleFileError(f"the module file {path} cannot be loaded: {error}") from None
        try:
            name_function = library.PluginNameKV7
            exec_function = library.PluginExecKV7
        except AttributeError:
            raise ModuleFileError(
                f"{path} is not a Torvik module: it lacks PluginNameKV7 or PluginExecKV7"
            ) from None
        name_function.argtypes = []
        name_function.restype = ctypes.c_void_p
        exec_function.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_void_p]
        exec_function.restype = None
        address = name_function()
        name = _read_utf16(address) if address else ""
        if name != PLUGIN_NAME:
            raise ModuleNameError(f"{path} names itself {name!r}, not {PLUGIN_NAME!r}")
        self.library = library
        self.name = name
        self.exec_function = exec_function
        # Where PluginExecKV7 lies in this process names the loaded image, whatever path
        # reached it: the loader maps one file once (by device and inode on Linux), so
        # hard links, bind mounts and symbolic links of it all give the same address.
        self.image = ctypes.cast(exec_function, ctypes.c_void_p).value
        self.lock = _thread.allocate_lock()  # threading's Lock, without importing threading


_FILE_KINDS = (
    (stat.S_ISDIR, "a directory"),
    (stat.S_ISFIFO, "a FIFO (named pipe)"),
    (stat.S_ISCHR, "a character device"),
    (stat.S_ISBLK, "a block device"),
    (stat.S_ISSOCK, "a socket"),
)


def _check_module_file(path):
    """Raises ModuleFileError unless `path` names a regular file (after symbolic links).

    Looked at without opening it: opening a FIFO waits for a writer, and opening a
    device can have an effect of its own.
    """
    try:
        mode = os.stat(path).st_mode
    except (FileNotFoundError, NotADirectoryError):
        raise ModuleFileError(f"the module file {path} does not exist") from None
    except OSError as error:
        raise ModuleFileError(f"the module file {path} cannot be looked at: {error.strerror}") from None
    if stat.S_ISREG(mode):
        return
    kind = next((name for test, name in _FILE_KINDS if test(mode)), "no regular file")
    raise ModuleFileError(f"the module file {path} is {kind}, not a regular file")


# One Module per loaded image, found by the path it was asked for or by the image itself.
_modules = {}  # real path -> Module
_images = {}  # address of the image's PluginExecKV7 -> Module
_modules_lock = _thread.allocate_lock()


def _with_bore(grid, type_value, bore):
    """The grid with the Type it was built with and its bore."""
    grid.type = type_value
    grid.bore = bore
    return grid


class Module:
    """A loaded Torvik module file.

    `Module(path)` for the same file gives the same object: the module keeps BigHole
    from one call to the next, so a process talks to one loaded copy of it, and one
    lock serialises every call into that copy. The same file is the same loaded image,
    however the path reaches it: another spelling, a symbolic link, a hard link or a
    bind mount. (A copy of the file is another image, with its own settings and lock.)
    `path` is the real path by which the image was first loaded. With no path, the
    module packaged with the package, or in the source tree the built one
    (default_module_path). A module file loads from any folder: the package's own
    libraries, which every Module shares, come from where the package is, whatever
    lies beside the module file.

    Raises ModuleFileError when the path names no regular file or a file that is not a
    Torvik module, or when the package's libraries are missing; ModuleNameError for
    another plug-in, TypeError for a path that is not a str or os.PathLike of str and
    ValueError for one that no file can have (a NUL).
    """

    def __new__(cls, path=None):
        chosen = _native.default_module_path() if path is None else os.fspath(path)
        if not isinstance(chosen, str):
            raise TypeError(f"the module path must be a str or os.PathLike of str, not {type(chosen).__name__}")
        if "\0" in chosen:
            raise ValueError(f"the module path {chosen!r} holds a NUL character, which no file name has")
        try:
            key = os.path.realpath(chosen)
        except UnicodeError as error:
            raise ValueError(f"the module path {chosen!r} is no file name on this system: {error}") from None
        with _modules_lock:
            module = _modules.get(key)
            if module is None:
                loaded = _Loaded(key)
                module = _images.get(loaded.image)
                if module is None:
                    module = super().__new__(cls)
                    module.path = key
                    module._loaded = loaded
                    _images[loaded.image] = module
                _modules[key] = module
        return module

    def __repr__(self):
        return f"torvik.Module({self.path!r})"

    @property
    def name(self):
        """The plug-in name the module answers with, "Torvik,6"."""
        return self._loaded.name

    def build(self, *, aspect_rate=DEFAULTS["aspect_rate"], type=DEFAULTS["type"], count=DEFAULTS["count"],
              depth=DEFAULTS["depth"], crystal=DEFAULTS["crystal"], big_hole=DEFAULTS["big_hole"], bore=None):
        """Builds one shape from these settings and returns its Grid.

        Every key is sent, BigHole included, so the result does not depend on earlier
        calls. The settings go through a private file that is gone when this
        returns: on Linux one in memory (memfd), elsewhere a temporary file. Every argument is checked before anything is written:
        TypeError for a value of the wrong type (aspect_rate, type and count take an int,
        depth an int or float, crystal and big_hole a bool or 0 or 1; bool is no number),
        ValueError for one the settings file cannot carry (an int outside the signed
        32-bit range, a depth that is NaN, infinite or beyond a double's range).

        `bore` (`torvik --bore`: "5", "5:flat=4.5", "hex:5.5" or "8:key=2x1", in mm) is
        a shaft bore through a disc (Types 0 to 2): the grid keeps it, and its meshes,
        files and outlines get it at the tip radius they are made at (grid_to_mesh,
        write); they raise ValueError with torvik's reason for a bore the wheel cannot
        take.
        """
        bore_text(bore)
        data = settings_text(aspect_rate, type, count, depth, crystal, big_hole).encode("ascii")
        if _settings_in_memory():
            # A file in memory that only this process can name, gone when it is closed:
            # nothing on disk to name, write, look for or remove.
            handle = os.memfd_create("torvik-settings", os.MFD_CLOEXEC)
            try:
                _write_all(handle, data)
                return _with_bore(self.build_from_file(f"/proc/self/fd/{handle}"), type, bore)
            finally:
                os.close(handle)
        import tempfile  # only where there is no file in memory: it takes long to import

        handle, file_path = tempfile.mkstemp(prefix="torvik-", suffix=".ini")
        try:
            try:
                _write_all(handle, data)
            finally:
                os.close(handle)
            return _with_bore(self.build_from_file(file_path), type, bore)
        finally:
            os.remove(file_path)

    def mate(self, settings, count, scale=50.0, width=None, clearance=0.0, backlash=0.0, *, bore=None,
             mate_bore=None):
        """The mate of `count` teeth of the wheel this module builds from `settings` (a
        dict of build's keywords; those not given are build's defaults), with tips at
        `scale` mm and a face width of `width` mm (None: the module's proportions):
        a torvik.Mate, as `torvik --mate COUNT --scale SCALE --width WIDTH` finds it,
        with `clearance` and `backlash` as --clearance and --backlash (mm; 0: none);
        with `bore` and `mate_bore` the two meshes get those shaft bores, as --bore and
        --mate-bore give them. Raises ValueError with the reason when there is no such
        mate, and MateUnavailableError where the package has no parts library."""
        return mate(self, settings, count, scale, width, clearance, backlash, bore=bore, mate_bore=mate_bore)

    def build_from_file(self, path):
        """Has the module read the settings file at `path` as it is and returns the Grid.

        The file is first looked at by the module's own rules, in the package's hosts'
        library, since the module itself would quietly build its defaults for
        a file it does not read. Raises FileNotFoundError for a path that names nothing,
        SettingsFileError for a file the module would not read (a directory, FIFO or
        device, an empty file, one over 16 MiB, one that cannot be read, a name that is
        not UTF-8 on Linux), each saying why; ValueError for a path with a NUL.
        """
        file_path = os.fspath(path)
        if not isinstance(file_path, str):
            raise TypeError(f"the settings path must be a str or os.PathLike of str, not {type(file_path).__name__}")
        if "\0" in file_path:
            raise ValueError(f"the settings path {file_path!r} holds a NUL character, which no file name has")
        self._check_settings_file(file_path)
        units = utf16_units(file_path)
        path_variable = ctypes.c_void_p(ctypes.addressof(units))
        buffer = ctypes.create_string_buffer(MESH_BUFFER_SIZE)  # zeros, as a fresh host buffer
        with self._loaded.lock:
            self._loaded.exec_function(ctypes.byref(path_variable), buffer)
        return read_grid(buffer)

    def _check_settings_file(self, file_path):
        reason = ctypes.create_string_buffer(_REASON_SIZE)
        check = _native.host_library().TorvikCheckSettingsFile
        verdict = check(_platform_path(file_path), reason, _REASON_SIZE)
        if verdict == _SETTINGS_FILE_READ:
            return
        # The name the user gave, with any bytes that are not UTF-8 shown escaped.
        shown = file_path.encode("utf-8", "backslashreplace").decode("utf-8")
        because = reason.value.decode("utf-8", "replace")
        if verdict == _SETTINGS_FILE_MISSING:
            raise FileNotFoundError(f"the settings file {shown} does not exist")
        raise SettingsFileError(f"the module does not read the settings file {shown}: {because}")
