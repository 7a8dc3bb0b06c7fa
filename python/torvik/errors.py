"""The exceptions the package raises besides TypeError and ValueError for bad arguments."""


class TorvikError(Exception):
    """Base of every error about the module itself."""


class ModuleFileError(TorvikError):
    """The module file is missing, cannot be loaded, or lacks the two exports."""


class ModuleNameError(TorvikError):
    """The loaded library does not answer with the expected plug-in name."""
