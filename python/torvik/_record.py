# SPDX-License-Identifier: MIT
"""Frozen records of named fields, for the package's small answers (a grid's header, the
module's geometry).

They behave as frozen dataclasses do (positional or keyword construction, equality and
hash by their fields within one class, FrozenInstanceError on assignment, the same
repr), without importing the dataclasses module: it pulls in inspect and the
compiler's modules, which took longer than everything else a first call needs.
"""


class FrozenRecord:
    """Base of a record whose fields are its class's FIELDS, in order."""

    FIELDS = ()

    def __init__(self, *values, **named):
        fields = type(self).FIELDS
        if not named and len(values) == len(fields):  # every grid read makes one so
            for name, value in zip(fields, values):
                object.__setattr__(self, name, value)
            return
        if len(values) > len(fields):
            raise TypeError(f"{type(self).__qualname__}() takes {len(fields)} fields, not {len(values)}")
        given = dict(zip(fields, values))
        for name, value in named.items():
            if name not in fields:
                raise TypeError(f"{type(self).__qualname__}() has no field {name!r}")
            if name in given:
                raise TypeError(f"{type(self).__qualname__}() got field {name!r} twice")
            given[name] = value
        missing = [name for name in fields if name not in given]
        if missing:
            raise TypeError(f"{type(self).__qualname__}() lacks the field {missing[0]!r}")
        for name in fields:
            object.__setattr__(self, name, given[name])

    def _values(self):
        return tuple(getattr(self, name) for name in type(self).FIELDS)

    def __repr__(self):
        shown = ", ".join(f"{name}={getattr(self, name)!r}" for name in type(self).FIELDS)
        return f"{type(self).__qualname__}({shown})"

    def __eq__(self, other):
        if other.__class__ is not self.__class__:
            return NotImplemented
        return self._values() == other._values()

    def __hash__(self):
        return hash(self._values())

    def __setattr__(self, name, value):
        _refuse(f"cannot assign to field {name!r}")

    def __delattr__(self, name):
        _refuse(f"cannot delete field {name!r}")


def _refuse(message):
    # The dataclasses module's own error, so that code that catches it still does; it is
    # imported only here, when something tries to change a record.
    from dataclasses import FrozenInstanceError

    raise FrozenInstanceError(message)
