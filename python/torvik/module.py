"""Loading the module file and calling its two exports, as any host does."""

import ctypes
import os
import platform
import stat
import sys
import tempfile
import threading

from .errors import MateUnavailableError, ModuleFileError, ModuleNameError, SettingsFileError
from .grid import MESH_BUFFER_SIZE, read_grid
from .settings_text import settings_text
from .shapes import SPUR_DISC

PLUGIN_NAME = "Torvik,6"
MODULE_FILE_NAME = "Torvik.kvp"
# The hosts' library, which the module's file rules are asked of, and the mesh library:
# beside the module file.
HOST_LIBRARY_FILE_NAME = "torvik_host.dll" if sys.platform == "win32" else "libtorvik_host.so"
MESH_LIBRARY_FILE_NAME = "torvik_mesh.dll" if sys.platform == "win32" else "libtorvik_mesh.so"
# The parts library (the mate of a wheel), beside them too; only the mate needs it.
PARTS_LIBRARY_FILE_NAME = "torvik_parts.dll" if sys.platform == "win32" else "libtorvik_parts.so"
PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))
MODULES_FOLDER = os.path.join(PACKAGE_FOLDER, "modules")
# The checkout this package lies in when it is used from the source tree (sys.path on
# its python/ folder): the folder above python/.
SOURCE_TREE = os.path.dirname(os.path.dirname(PACKAGE_FOLDER))

# Folder under MODULES_FOLDER for each platform the module is built for, and the
# source tree's preset (CMakePresets.json) that builds that platform's module into
# build/<preset>/, with the libraries beside it.
_PLATFORM_FOLDERS = {
    ("linux", "x86_64"): "linux-x86_64",
    ("win32", "amd64"): "windows-x86_64",
}
_SOURCE_TREE_PRESETS = {
    "linux-x86_64": "linux-release",
    "windows-x86_64": "windows-release",
}
# The multiarch folder of each platform's installed module, for a package installed
# beside it (`cmake --install`, the Debian package): the package in
# <prefix>/lib/python3/dist-packages/torvik/, the module in
# <prefix>/lib/<multiarch>/torvik/ (cmake/TorvikInstallDirs.cmake).
_INSTALLED_MULTIARCH = {
    "linux-x86_64": "x86_64-linux-gnu",
}


def _platform_folder():
    system = "linux" if sys.platform.startswith("linux") else sys.platform
    folder = _PLATFORM_FOLDERS.get((system, platform.machine().lower()))
    if folder is None:
        raise ModuleFileError(
            f"no Torvik module is built for this platform ({sys.platform}, {platform.machine()}); "
            "there is one for Linux x86-64 and one for Windows x64"
        )
    return folder


def packaged_module_path():
    """The module file packaged beside this package for the running platform (in a
    wheel, or the add-on's zip), whether or not it is there."""
    return os.path.join(MODULES_FOLDER, _platform_folder(), MODULE_FILE_NAME)


def _in_source_tree():
    """Whether this package is the python/torvik/ folder of a Torvik checkout."""
    if os.path.basename(os.path.dirname(PACKAGE_FOLDER)) != "python":
        return False
    try:
        with open(os.path.join(SOURCE_TREE, "CMakeLists.txt"), encoding="utf-8") as f:
            project = f.read(4096)
    except (OSError, UnicodeError):
        return False
    return "project(Torvik " in project


def source_tree_build_command():
    """The command, run at the top of the source tree, that builds the running
    platform's module and the libraries beside it."""
    preset = _SOURCE_TREE_PRESETS[_platform_folder()]
    return f"cmake --preset {preset} && cmake --build --preset {preset}"


def source_tree_module_path():
    """The module file the source tree's build of the running platform leaves
    (build/linux-release/Torvik.kvp; build/windows-release/ on Windows), whether or not
    it is built; None when this package does not lie in a Torvik checkout."""
    if not _in_source_tree():
        return None
    preset = _SOURCE_TREE_PRESETS[_platform_folder()]
    return os.path.join(SOURCE_TREE, "build", preset, MODULE_FILE_NAME)


def installed_module_path():
    """The module file installed beside this package (<prefix>/lib/<multiarch>/torvik/
    for a package in <prefix>/lib/python3/dist-packages/torvik/ or a site-packages
    folder under <prefix>/lib/), whether or not it is there; None for a package that
    lies in no such folder, or a platform that installs no module."""
    packages = os.path.dirname(PACKAGE_FOLDER)
    multiarch = _INSTALLED_MULTIARCH.get(_platform_folder())
    if multiarch is None or os.path.basename(packages) not in ("dist-packages", "site-packages"):
        return None
    library = os.path.dirname(os.path.dirname(packages))
    return os.path.join(library, multiarch, "torvik", MODULE_FILE_NAME)


def default_module_path():
    """The module file `Module()` loads when given no path: the packaged one when it is
    there, else, in the source tree, the one its build leaves, else the one installed
    beside the package. Raises ModuleFileError when there is none, saying what would
    give one."""
    packaged = packaged_module_path()
    if os.path.exists(packaged):
        return packaged
    built = source_tree_module_path()
    if built is None:
        installed = installed_module_path()
        if installed is not None and os.path.exists(installed):
            return installed
        also = "" if installed is None else f" (nor does the installed one, {installed})"
        raise ModuleFileError(
            f"the module file {packaged} that comes with this package does not exist{also}: "
            "reinstall the package from its wheel for this platform (in a Torvik checkout, "
            "bash scripts/package-python.sh builds the wheels), or give Module the path of a Torvik.kvp"
        )
    if os.path.exists(built):
        return built
    raise ModuleFileError(
        f"no module is packaged with this package ({packaged}) and the source tree's "
        f"{built} is not built; build it at the top of the source tree {SOURCE_TREE} with: "
        f"{source_tree_build_command()}"
    )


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


# The libraries that the package's free functions (grid_to_mesh, measure, write) call:
# those beside the module loaded last, or beside the one Module() loads.
_host_library = None
_mesh_library = None
_parts_library = None
_parts_missing = None  # why there is no parts library, when there is none


def _load_library(module_path, file_name, what):
    path = os.path.join(os.path.dirname(module_path), file_name)
    if not os.path.isfile(path):
        raise ModuleFileError(
            f"{what} {path} does not exist: the module file {module_path} "
            "is not used without it beside it"
        )
    try:
        return ctypes.CDLL(path)
    except OSError as error:
        raise ModuleFileError(
            f"{what} {path} cannot be loaded, so neither can the module file {module_path}: {error}"
        ) from None


def _load_parts_library(module_path):
    """The parts library beside `module_path`, its functions typed, and None; or None
    and why there is none. Only the mate needs it, so a module without it still loads."""
    path = os.path.join(os.path.dirname(module_path), PARTS_LIBRARY_FILE_NAME)
    if not os.path.isfile(path):
        return None, f"the mate of a wheel needs the parts library {path} beside the module, which does not exist"
    parts = _load_library(module_path, PARTS_LIBRARY_FILE_NAME, "the parts library")
    from .parts import type_parts_functions

    try:
        type_parts_functions(parts)
    except AttributeError as error:
        raise ModuleFileError(f"the parts library {path} lacks a function: {error}") from None
    return parts, None


def _load_host_library(module_path):
    """The hosts' library, the mesh library and, where there is one, the parts library
    beside `module_path`, their functions typed; returns the hosts' library."""
    global _host_library, _mesh_library, _parts_library, _parts_missing
    library = _load_library(module_path, HOST_LIBRARY_FILE_NAME, "the hosts' library")
    mesh = _load_library(module_path, MESH_LIBRARY_FILE_NAME, "the mesh library")
    from .mesh import type_mesh_functions

    try:
        check = library.TorvikCheckSettingsFile
        type_mesh_functions(mesh)
    except AttributeError as error:
        raise ModuleFileError(
            f"the libraries beside {module_path} lack a function, so the module file is not used: {error}"
        ) from None
    parts, missing = _load_parts_library(module_path)
    check.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    check.restype = ctypes.c_int
    _host_library, _mesh_library, _parts_library, _parts_missing = library, mesh, parts, missing
    return library


def host_library():
    """The hosts' library for the package's free functions (see _host_library)."""
    if _host_library is None:
        _load_host_library(default_module_path())
    return _host_library


def mesh_library():
    """The mesh library for the package's free functions (see _host_library)."""
    if _mesh_library is None:
        _load_host_library(default_module_path())
    return _mesh_library


def parts_library():
    """The parts library for the mate (see _host_library); MateUnavailableError, saying
    why, where there is none."""
    if _host_library is None:
        _load_host_library(default_module_path())
    if _parts_library is None:
        raise MateUnavailableError(_parts_missing)
    return _parts_library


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
        self.check_settings_file = _load_host_library(path).TorvikCheckSettingsFile
        self.library = library
        self.name = name
        self.exec_function = exec_function
        # Where PluginExecKV7 lies in this process names the loaded image, whatever path
        # reached it: the loader maps one file once (by device and inode on Linux), so
        # hard links, bind mounts and symbolic links of it all give the same address.
        self.image = ctypes.cast(exec_function, ctypes.c_void_p).value
        self.lock = threading.Lock()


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
_modules_lock = threading.Lock()


class Module:
    """A loaded Torvik module file.

    `Module(path)` for the same file gives the same object: the module keeps BigHole
    from one call to the next, so a process talks to one loaded copy of it, and one
    lock serialises every call into that copy. The same file is the same loaded image,
    however the path reaches it: another spelling, a symbolic link, a hard link or a
    bind mount. (A copy of the file is another image, with its own settings and lock.)
    `path` is the real path by which the image was first loaded. With no path, the
    module packaged with the package, or in the source tree the built one
    (default_module_path).

    Raises ModuleFileError when the path names no regular file or a file that is not a
    Torvik module, ModuleNameError for another plug-in, TypeError for a path that is
    not a str or os.PathLike of str and ValueError for one that no file can have (a NUL).
    """

    def __new__(cls, path=None):
        chosen = default_module_path() if path is None else os.fspath(path)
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

    def build(self, *, aspect_rate=1, type=SPUR_DISC, count=24, depth=20.0, crystal=False, big_hole=True):
        """Builds one shape from these settings and returns its Grid.

        Every key is sent, BigHole included, so the result does not depend on earlier
        calls. The settings go through a private file that is gone when this
        returns: on Linux one in memory (memfd), elsewhere a temporary file. Every argument is checked before anything is written:
        TypeError for a value of the wrong type (aspect_rate, type and count take an int,
        depth an int or float, crystal and big_hole a bool or 0 or 1; bool is no number),
        ValueError for one the settings file cannot carry (an int outside the signed
        32-bit range, a depth that is NaN, infinite or beyond a double's range).
        """
        data = settings_text(aspect_rate, type, count, depth, crystal, big_hole).encode("ascii")
        if _settings_in_memory():
            # A file in memory that only this process can name, gone when it is closed:
            # nothing on disk to name, write, look for or remove.
            handle = os.memfd_create("torvik-settings", os.MFD_CLOEXEC)
            try:
                _write_all(handle, data)
                return self.build_from_file(f"/proc/self/fd/{handle}")
            finally:
                os.close(handle)
        handle, file_path = tempfile.mkstemp(prefix="torvik-", suffix=".ini")
        try:
            try:
                _write_all(handle, data)
            finally:
                os.close(handle)
            return self.build_from_file(file_path)
        finally:
            os.remove(file_path)

    def mate(self, settings, count, scale=50.0, width=None):
        """The mate of `count` teeth of the wheel this module builds from `settings` (a
        dict of build's keywords; those not given are build's defaults), with tips at
        `scale` mm and a face width of `width` mm (None: the module's proportions):
        a torvik.Mate, as `torvik --mate COUNT --scale SCALE --width WIDTH` finds it.
        Raises ValueError with the reason when there is no such mate, and
        MateUnavailableError where the parts library is missing beside the module."""
        from .parts import mate

        return mate(self, settings, count, scale, width)

    def build_from_file(self, path):
        """Has the module read the settings file at `path` as it is and returns the Grid.

        The file is first looked at by the module's own rules, in the hosts' library
        beside the module, since the module itself would quietly build its defaults for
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
        verdict = self._loaded.check_settings_file(_platform_path(file_path), reason, _REASON_SIZE)
        if verdict == _SETTINGS_FILE_READ:
            return
        # The name the user gave, with any bytes that are not UTF-8 shown escaped.
        shown = file_path.encode("utf-8", "backslashreplace").decode("utf-8")
        because = reason.value.decode("utf-8", "replace")
        if verdict == _SETTINGS_FILE_MISSING:
            raise FileNotFoundError(f"the settings file {shown} does not exist")
        raise SettingsFileError(f"the module does not read the settings file {shown}: {because}")
