# SPDX-License-Identifier: MIT
"""The package's native libraries: where they lie, their C types, and loading them once.

The hosts' library (include/torvik/torvik_host.h), the mesh library (torvik_mesh.h) and
the parts library (torvik_parts.h) belong to the package, not to a module file: they
come from where the package is, its modules/<platform>/ folder in a wheel or the
add-on's zip, else in a Torvik checkout the source tree's build, else the folder an
install put beside it. They are loaded once per process, on first use, and never
swapped; a module file is loaded by its own path (module.py), wherever it lies. Every
other module of the package reaches the libraries through this one.
"""

import _thread
import ctypes
import os
import sys

from .errors import MateUnavailableError, ModuleFileError

MODULE_FILE_NAME = "Torvik.kvp"
# Read when the libraries are loaded, so that one name is all a platform changes.
HOST_LIBRARY_FILE_NAME = "torvik_host.dll" if sys.platform == "win32" else "libtorvik_host.so"
MESH_LIBRARY_FILE_NAME = "torvik_mesh.dll" if sys.platform == "win32" else "libtorvik_mesh.so"
# Only the mate needs the parts library, so a package without it still builds wheels.
PARTS_LIBRARY_FILE_NAME = "torvik_parts.dll" if sys.platform == "win32" else "libtorvik_parts.so"
# The real folder, so that a package reached through a symbolic link finds its own files.
PACKAGE_FOLDER = os.path.dirname(os.path.realpath(__file__))
MODULES_FOLDER = os.path.join(PACKAGE_FOLDER, "modules")
# The checkout this package lies in when it is used from the source tree (sys.path on
# its python/ folder): the folder above python/.
SOURCE_TREE = os.path.dirname(os.path.dirname(PACKAGE_FOLDER))

# Folder under MODULES_FOLDER for each platform the module is built for, and the
# source tree's preset (CMakePresets.json) that builds that platform's native files
# into build/<preset>/.
_PLATFORM_FOLDERS = {
    ("linux", "x86_64"): "linux-x86_64",
    ("win32", "amd64"): "windows-x86_64",
}
_SOURCE_TREE_PRESETS = {
    "linux-x86_64": "linux-release",
    "windows-x86_64": "windows-release",
}
# The multiarch folder of each platform's installed native files, for a package
# installed beside them (`cmake --install`, the Debian package): the package in
# <prefix>/lib/python3/dist-packages/torvik/, the files in <prefix>/lib/<multiarch>/torvik/
# (cmake/TorvikInstallDirs.cmake).
_INSTALLED_MULTIARCH = {
    "linux-x86_64": "x86_64-linux-gnu",
}


def _machine():
    """The processor's name as platform.machine() gives it. Where there is os.uname it is
    what platform.machine() reads, taken without importing the platform module, which
    takes milliseconds to import."""
    if hasattr(os, "uname"):
        return os.uname().machine
    import platform

    return platform.machine()


def platform_folder():
    """The running platform's folder name under modules/, or ModuleFileError."""
    system = "linux" if sys.platform.startswith("linux") else sys.platform
    folder = _PLATFORM_FOLDERS.get((system, _machine().lower()))
    if folder is None:
        raise ModuleFileError(
            f"no Torvik module is built for this platform ({sys.platform}, {_machine()}); "
            "there is one for Linux x86-64 and one for Windows x64"
        )
    return folder


def packaged_module_path():
    """The module file packaged beside this package for the running platform (in a
    wheel, or the add-on's zip), whether or not it is there."""
    return os.path.join(MODULES_FOLDER, platform_folder(), MODULE_FILE_NAME)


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
    platform's module and the package's libraries."""
    preset = _SOURCE_TREE_PRESETS[platform_folder()]
    return f"cmake --preset {preset} && cmake --build --preset {preset}"


def _source_tree_module_path():
    """The module file the source tree's build of the running platform leaves, whether
    or not it is built; None outside a Torvik checkout."""
    if not _in_source_tree():
        return None
    preset = _SOURCE_TREE_PRESETS[platform_folder()]
    return os.path.join(SOURCE_TREE, "build", preset, MODULE_FILE_NAME)


def _installed_module_path():
    """The module file installed beside this package (<prefix>/lib/<multiarch>/torvik/
    for a package in <prefix>/lib/python3/dist-packages/torvik/ or a site-packages
    folder under <prefix>/lib/), whether or not it is there; None for a package that
    lies in no such folder, or a platform that installs no module."""
    packages = os.path.dirname(PACKAGE_FOLDER)
    multiarch = _INSTALLED_MULTIARCH.get(platform_folder())
    if multiarch is None or os.path.basename(packages) not in ("dist-packages", "site-packages"):
        return None
    library = os.path.dirname(os.path.dirname(packages))
    return os.path.join(library, multiarch, "torvik", MODULE_FILE_NAME)


def default_module_path():
    """The package's own module file, whose folder holds the package's libraries: the
    packaged one when it is there, else, in the source tree, the one its build leaves,
    else the one installed beside the package. Raises ModuleFileError when there is
    none, saying what would give one."""
    packaged = packaged_module_path()
    if os.path.exists(packaged):
        return packaged
    built = _source_tree_module_path()
    if built is None:
        installed = _installed_module_path()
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


# The structs of the C interfaces, pinned by their sizes below as the headers pin them.

class MeshArrays(ctypes.Structure):  # TorvikMesh
    _fields_ = [
        ("vertices", ctypes.POINTER(ctypes.c_double)),
        ("vertex_count", ctypes.c_size_t),
        ("triangles", ctypes.POINTER(ctypes.c_uint32)),
        ("triangle_count", ctypes.c_size_t),
    ]


class MeshFile(ctypes.Structure):  # TorvikMeshFile
    _fields_ = [("bytes", ctypes.c_void_p), ("size", ctypes.c_size_t)]


class MeshMeasures(ctypes.Structure):  # TorvikMeshMeasures
    _fields_ = [
        ("closed", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
        ("edge_count", ctypes.c_int64),
        ("euler_characteristic", ctypes.c_int64),
        ("boundary_edges", ctypes.c_int64),
        ("bad_edges", ctypes.c_int64),
        ("volume", ctypes.c_double),
        ("area", ctypes.c_double),
        ("low", ctypes.c_double * 3),
        ("high", ctypes.c_double * 3),
    ]


class WheelSettings(ctypes.Structure):  # TorvikWheelSettings
    _fields_ = [
        ("aspect_rate", ctypes.c_int32),
        ("type", ctypes.c_int32),
        ("count", ctypes.c_int32),
        ("crystal", ctypes.c_int32),
        ("depth", ctypes.c_double),
        ("big_hole", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


class WheelScale(ctypes.Structure):  # TorvikWheelScale
    _fields_ = [("radial", ctypes.c_double), ("axial", ctypes.c_double)]


class MatePlan(ctypes.Structure):  # TorvikMatePlan
    _fields_ = [
        ("settings", WheelSettings),
        ("scale", WheelScale),
        ("mirrored", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
        ("ratio", ctypes.c_double),
        ("depth", ctypes.c_double),
        ("first_tip", ctypes.c_double),
        ("mate_tip", ctypes.c_double),
        ("first_pitch_radius", ctypes.c_double),
        ("mate_pitch_radius", ctypes.c_double),
        ("depth_text", ctypes.c_char * 40),
    ]


class Meshing(ctypes.Structure):  # TorvikMeshing
    _fields_ = [
        ("centre_distance", ctypes.c_double),
        ("phase", ctypes.c_double),
        ("ratio", ctypes.c_double),
        ("engagement", ctypes.c_double),
        ("clearance", ctypes.c_double),
        ("missed_motion", ctypes.c_double),
        ("poses", ctypes.c_int32),
        ("heights", ctypes.c_int32),
        ("proven", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


class Fit(ctypes.Structure):  # TorvikFit
    _fields_ = [
        ("size", ctypes.c_uint32),
        ("reserved", ctypes.c_uint32),
        ("clearance", ctypes.c_double),
        ("backlash", ctypes.c_double),
    ]


class FitFound(ctypes.Structure):  # TorvikFitFound
    _fields_ = [
        ("size", ctypes.c_uint32),
        ("tight", ctypes.c_int32),
        ("backlash", ctypes.c_double),
        ("growth", ctypes.c_double),
    ]


class GridShape(ctypes.Structure):  # TorvikGridShape
    _fields_ = [
        ("row_count", ctypes.c_int32),
        ("computed_rows", ctypes.c_int32),
        ("rows_per_turn", ctypes.c_int32),
        ("closing_teeth", ctypes.c_int32),
        ("closes", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


class ModuleGeometry(ctypes.Structure):  # TorvikModuleGeometry
    _fields_ = [
        ("outer_radius", ctypes.c_double),
        ("bottom_z", ctypes.c_double),
        ("top_z", ctypes.c_double),
        ("depth_units", ctypes.c_double),
        ("axis_depth", ctypes.c_double),
    ]


assert ctypes.sizeof(MeshArrays) == 32 and ctypes.sizeof(MeshFile) == 16
assert ctypes.sizeof(MeshMeasures) == 104
assert ctypes.sizeof(WheelSettings) == 32 and ctypes.sizeof(MatePlan) == 144
assert ctypes.sizeof(Meshing) == 64 and ctypes.sizeof(ModuleGeometry) == 40
assert ctypes.sizeof(GridShape) == 24
assert ctypes.sizeof(Fit) == 24 and ctypes.sizeof(FitFound) == 24

_p, _size, _i32, _double = ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int32, ctypes.c_double
_text = ctypes.c_char_p
_mesh_out = ctypes.POINTER(ctypes.POINTER(MeshArrays))
_file_out = ctypes.POINTER(ctypes.POINTER(MeshFile))
_settings, _scale = ctypes.POINTER(WheelSettings), ctypes.POINTER(WheelScale)

# Each library's functions: name -> (argtypes, restype).
HOST_FUNCTIONS = {
    # The path is the platform's: bytes on POSIX, UTF-16 units on Windows (module.py).
    "TorvikCheckSettingsFile": ([_p, _text, _size], ctypes.c_int),
    "TorvikHostResultText": ([ctypes.c_int], _text),
    "TorvikDepthText": ([_double, _text, _size], ctypes.c_int),
    "TorvikSettingsFileText": ([_settings, _text, _size], ctypes.c_int),
    "TorvikSurfaceAdvice": ([_settings, ctypes.c_int64, ctypes.c_int64, ctypes.c_int64, _text, _size], ctypes.c_int),
    "TorvikGetModuleGeometry": ([ctypes.POINTER(ModuleGeometry)], ctypes.c_int),
    "TorvikGetGridShape": ([_settings, ctypes.POINTER(GridShape)], ctypes.c_int),
    "TorvikTypeName": ([_i32], _text),
    "TorvikOptionWarning": ([_text, ctypes.c_uint32, _text, _size], ctypes.c_int),
    # The path as the platform's file calls take it (write_file).
    "TorvikWriteFile": ([_p, _p, _size, ctypes.POINTER(_i32), _text, _size], ctypes.c_int),
}
MESH_FUNCTIONS = {
    "TorvikMeshFromBuffer": ([_p, _size, _mesh_out], ctypes.c_int),
    "TorvikGridToMesh": ([_i32, _i32, _p, _mesh_out], ctypes.c_int),
    "TorvikFreeMesh": ([ctypes.POINTER(MeshArrays)], None),
    "TorvikMeasureMesh": ([_p, _size, _p, _size, ctypes.POINTER(MeshMeasures)], ctypes.c_int),
    "TorvikMeshPositions": ([_p, _size, _double, _i32, _p, _size], ctypes.c_int),
    "TorvikMeshPositionsSized": ([_p, _size, _double, _double, _i32, _p, _size], ctypes.c_int),
    "TorvikMeshSmoothingShows": ([_p, _size, _p, _size, _double, ctypes.POINTER(_i32)], ctypes.c_int),
    "TorvikMeshFormatOf": ([_text], _i32),
    "TorvikMeshFileBytes": ([_p, _size, _p, _size, _i32, _double, _i32, _text, _file_out], ctypes.c_int),
    "TorvikMeshOutlineFileBytes": ([_p, _size, _i32, _double, ctypes.c_uint32, _text, _file_out], ctypes.c_int),
    "TorvikGridOutlineFileBytes": ([_i32, _i32, _i32, _p, _i32, _double, ctypes.c_uint32, _text, _file_out],
                                   ctypes.c_int),
    "TorvikMeshOutlineFileBytesKerf": ([_p, _size, _i32, _double, _double, ctypes.c_uint32, _text, _file_out,
                                        _text, _size], ctypes.c_int),
    "TorvikGridOutlineFileBytesKerf": ([_i32, _i32, _i32, _p, _i32, _double, _double, ctypes.c_uint32, _text,
                                        _file_out, _text, _size], ctypes.c_int),
    "TorvikMeshFileBytesSized": ([_p, _size, _p, _size, _i32, _double, _double, _i32, _text, _file_out],
                                 ctypes.c_int),
    "TorvikFreeMeshFile": ([ctypes.POINTER(MeshFile)], None),
    "TorvikMeshResultText": ([ctypes.c_int], _text),
    # Bores.
    "TorvikGridToBoredMesh": ([_i32, _i32, _i32, _p, _text, _double, ctypes.c_char_p, _size, _mesh_out],
                              ctypes.c_int),
    "TorvikGridOutlineFileBytesBored": ([_i32, _i32, _i32, _p, _text, _i32, _double, ctypes.c_uint32, _text,
                                         ctypes.c_char_p, _size, _file_out], ctypes.c_int),
    # Sizes of each Type, and bores with a kerf.
    "TorvikMeshPositionsOfType": ([_p, _size, _i32, _double, _double, _i32, _p, _size, ctypes.c_char_p, _size],
                                  ctypes.c_int),
    "TorvikMeshFileBytesOfType": ([_p, _size, _p, _size, _i32, _i32, _double, _double, _i32, _text, _file_out,
                                   ctypes.c_char_p, _size], ctypes.c_int),
    "TorvikGridOutlineFileBytesBoredKerf": ([_i32, _i32, _i32, _p, _text, _i32, _double, _double, ctypes.c_uint32,
                                             _text, ctypes.c_char_p, _size, _file_out], ctypes.c_int),
}
PARTS_FUNCTIONS = {
    "TorvikScaleOf": ([_double, _double, _scale], ctypes.c_int),
    "TorvikPlanMate": ([_settings, _scale, ctypes.c_int64, ctypes.POINTER(MatePlan), _text, _size], ctypes.c_int),
    "TorvikMeshPair": ([_settings, _scale, ctypes.POINTER(MatePlan), _p, _size, _p, _size, _p, _size, _p, _size,
                        ctypes.POINTER(Meshing)], ctypes.c_int),
    "TorvikMeshPairFit": ([_settings, _scale, ctypes.POINTER(MatePlan), _p, _size, _p, _size, _p, _size, _p, _size,
                           ctypes.POINTER(Fit), ctypes.POINTER(Meshing), ctypes.POINTER(FitFound), _text, _size],
                          ctypes.c_int),
    "TorvikPlaceMesh": ([_p, _size, _p, _size, _scale, _i32, _double, _double, _p, _size, _p, _size], ctypes.c_int),
    "TorvikPartsResultText": ([ctypes.c_int], _text),
}

# The results of include/torvik/torvik_host.h's text functions, and the room for every text.
_HOST_OK = 0
_HOST_NO_MEMORY = 3
_HOST_WRITE_FAILED = 4
_HOST_TEXT_SIZE = 1024


def array_address(values):
    """The address of an array's items (an array.array), or None for an empty one."""
    return values.buffer_info()[0] if len(values) else None


class _Libraries:
    """The package's libraries, their functions typed. The parts library is loaded when a
    mate first needs it (parts_library): a wheel's way needs only the other two, and the
    parts library and what it links take as long to map as they do."""

    def __init__(self, folder):
        self.folder = folder
        self.host = _load(folder, HOST_LIBRARY_FILE_NAME, "the hosts' library", HOST_FUNCTIONS)
        self.mesh = _load(folder, MESH_LIBRARY_FILE_NAME, "the mesh library", MESH_FUNCTIONS)
        self.geometry = ModuleGeometry()
        if self.host.TorvikGetModuleGeometry(ctypes.byref(self.geometry)) != _HOST_OK:
            raise ModuleFileError(f"the hosts' library in {folder} gives no module geometry")
        self.parts = None

    def load_parts(self):
        """The parts library, loaded; MateUnavailableError, saying why, where there is none."""
        parts_path = os.path.join(self.folder, PARTS_LIBRARY_FILE_NAME)
        if not os.path.isfile(parts_path):
            raise MateUnavailableError(
                f"the mate of a wheel needs the parts library {parts_path}, which does not exist")
        return _load(self.folder, PARTS_LIBRARY_FILE_NAME, "the parts library", PARTS_FUNCTIONS)


def _load(folder, file_name, what, functions):
    path = os.path.join(folder, file_name)
    if not os.path.isfile(path):
        raise ModuleFileError(
            f"{what} {path} does not exist: the package's native files in {folder} are incomplete; "
            "reinstall the package, or in a Torvik checkout build it"
        )
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise ModuleFileError(f"{what} {path} cannot be loaded: {error}") from None
    try:
        for name, (argtypes, restype) in functions.items():
            function = getattr(library, name)
            function.argtypes = argtypes
            function.restype = restype
    except AttributeError as error:
        raise ModuleFileError(f"{what} {path} lacks a function: {error}") from None
    return library


_loaded = None
_loading = _thread.allocate_lock()  # threading's Lock, without importing threading


def _libraries():
    global _loaded
    if _loaded is None:
        with _loading:  # one thread loads them; the others wait and take the same
            if _loaded is None:
                _loaded = _Libraries(os.path.dirname(default_module_path()))
    return _loaded


def library_folder():
    """The folder whose hosts', mesh and parts libraries the package uses."""
    return _libraries().folder


def host_library():
    """The hosts' library; ModuleFileError when the package has none that loads."""
    return _libraries().host


def mesh_library():
    """The mesh library; ModuleFileError when the package has none that loads."""
    return _libraries().mesh


def parts_library():
    """The parts library; MateUnavailableError, saying why, where the package has none."""
    libraries = _libraries()
    if libraries.parts is None:
        with _loading:
            if libraries.parts is None:
                libraries.parts = libraries.load_parts()
    return libraries.parts


def host_text(name, *arguments):
    """The text the hosts' library's function `name` writes after `arguments`, as a
    str. ValueError with the library's words for arguments it refuses, MemoryError."""
    library = host_library()
    text = ctypes.create_string_buffer(_HOST_TEXT_SIZE)
    result = getattr(library, name)(*arguments, text, _HOST_TEXT_SIZE)
    if result != _HOST_OK:
        because = library.TorvikHostResultText(result).decode("utf-8", "replace")
        raise (MemoryError if result == _HOST_NO_MEMORY else ValueError)(f"{name}: {because}")
    return text.value.decode("utf-8")


def module_geometry():
    """The module's geometry numbers (ModuleGeometry), from the hosts' library."""
    return _libraries().geometry


def grid_shape(aspect_rate, count, crystal):
    """The hosts' library's GridShape of the module's grid for these settings (ints in
    the module's 32-bit range, crystal a bool)."""
    settings = WheelSettings(aspect_rate, 0, count, int(crystal), 0.0, 0, 0)
    shape = GridShape()
    result = host_library().TorvikGetGridShape(ctypes.byref(settings), ctypes.byref(shape))
    if result != _HOST_OK:
        because = host_library().TorvikHostResultText(result).decode("utf-8", "replace")
        raise ValueError(f"TorvikGetGridShape: {because}")
    return shape


def shape_title(type_value):
    """The name a user reads of the shape of profile Type `type_value` (an int in the
    module's 32-bit range), from the hosts' library; None for a Type that is no profile."""
    name = host_library().TorvikTypeName(type_value)
    return None if name is None else name.decode("utf-8")


def write_file(path, data):
    """Writes the bytes `data` as the file `path` (a str or bytes path) by the hosts'
    library's TorvikWriteFile: whole or not at all, in one call, so that no Python code
    runs, and so no KeyboardInterrupt can be raised, between the temporary file's making
    and its rename. OSError with the system's errno and reason, naming `path`, when the
    system refuses; MemoryError."""
    if sys.platform == "win32":
        where = ctypes.create_unicode_buffer(os.fsdecode(path))  # wchar_t: UTF-16 units
    else:
        where = ctypes.create_string_buffer(os.fsencode(path))
    code = ctypes.c_int32(0)
    reason = ctypes.create_string_buffer(_HOST_TEXT_SIZE)
    library = host_library()
    result = library.TorvikWriteFile(where, data, len(data), ctypes.byref(code), reason, _HOST_TEXT_SIZE)
    if result == _HOST_OK:
        return
    if result == _HOST_WRITE_FAILED:
        raise OSError(code.value, reason.value.decode("utf-8", "replace"), os.fsdecode(path))
    because = library.TorvikHostResultText(result).decode("utf-8", "replace")
    raise (MemoryError if result == _HOST_NO_MEMORY else ValueError)(f"TorvikWriteFile: {because}")
