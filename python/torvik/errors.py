# SPDX-License-Identifier: MIT
"""The exceptions the package raises besides TypeError and ValueError for bad arguments."""


class TorvikError(Exception):
    """Base of every error about the module itself."""


class ModuleFileError(TorvikError):
    """The module file is missing, cannot be loaded, or lacks the two exports, or one of
    the package's own libraries (the hosts' library libtorvik_host.so or
    torvik_host.dll, the mesh library) is missing or cannot be loaded."""


class ModuleNameError(TorvikError):
    """The loaded library does not answer with the expected plug-in name."""


class SettingsFileError(TorvikError):
    """A settings file that exists but that the module would not read: a directory,
    FIFO or device, an empty file, one over 16 MiB, one that cannot be read, or a name
    the module would not be given as it is. The module itself would quietly build its
    defaults; the message says why, by the module's own rules."""


class MateUnavailableError(TorvikError):
    """The mate of a wheel needs the parts library (libtorvik_parts.so, on Windows
    torvik_parts.dll) among the package's libraries: where the file is missing, the
    package has no mate to give."""
