# SPDX-License-Identifier: MIT
"""The package's checks of the values it is given, before any reaches a C function.

A value of the wrong type raises TypeError, one of the right type that the C side
cannot take raises ValueError. What passes is a plain int or float taken from what was
given, so a subclass's own str(), repr() or conversions never reach a library.
"""

import math
import numbers
import operator
import reprlib

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1
INT64_MIN = -(2**63)
INT64_MAX = 2**63 - 1
DOUBLE_MAX = 1.7976931348623157e308


def int_text(value):
    """`value` for a message: its digits, or its size for an int too long to print."""
    if abs(value) < 10**30:
        return str(value)
    return f"an int of about {'-' if value < 0 else ''}1e{int(math.log10(abs(value)))}"


def value_text(value):
    """A value of any type for a message, kept short."""
    if isinstance(value, int) and not isinstance(value, bool):
        return int_text(operator.index(value))
    return f"{type(value).__name__} {reprlib.repr(value)}"


def finite_double(name, value):
    """An int or float `value` as a plain float, or ValueError when no double holds it."""
    if isinstance(value, int):
        exact = operator.index(value)  # a plain int, whatever the subclass
        try:
            return float(exact)
        except OverflowError:
            raise ValueError(
                f"{name} must be a finite number (a double reaches about {DOUBLE_MAX:.1e}), "
                f"not {int_text(exact)}"
            ) from None
    number = float.__float__(value)  # a plain float, whatever the subclass
    if not math.isfinite(number):
        raise ValueError(f"{name} must be a finite number, not {number!r}")
    return number


def depth_value(depth):
    """`depth` as a plain finite float: any int or float, or anything float() takes
    (Decimal, Fraction, a numpy float), but no bool, NaN or infinity."""
    if isinstance(depth, (int, float)) and not isinstance(depth, bool):
        return finite_double("depth", depth)
    try:
        value = float(depth)
    except OverflowError:
        raise ValueError(f"depth must be a finite number, not {value_text(depth)}") from None
    if not math.isfinite(value):
        raise ValueError(f"depth must be a finite number, not {value!r}")
    return value


def check_depth(value):
    """`value` as the module's Depth: an int or float a double holds exactly or rounded,
    but no bool, NaN or infinity; a plain float."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"depth must be a number, not {type(value).__name__}")
    return finite_double("depth", value)


def check_int32(name, value):
    """`value` as a plain int in the module's signed 32-bit range; bool is not a number here."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    value = operator.index(value)
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"{name} must lie between {INT32_MIN} and {INT32_MAX}, not {int_text(value)}")
    return value


def check_flag(name, value):
    """`value` as a bool; ints 0 and 1 are accepted as flags too."""
    if isinstance(value, bool):
        return bool(value)
    if isinstance(value, int) and operator.index(value) in (0, 1):
        return operator.index(value) == 1
    raise TypeError(f"{name} must be a bool, not {value_text(value)}")


def tip_radius(scale):
    """`scale`, a tip radius, as a plain positive float of millimetres."""
    if isinstance(scale, bool) or not isinstance(scale, numbers.Real):
        raise TypeError(f"scale must be a number of millimetres, not {type(scale).__name__}")
    if not (math.isfinite(scale) and scale > 0):
        raise ValueError(f"scale must be a positive number of millimetres, not {scale!r}")
    return float(scale)


def face_width(width):
    """`width` as the libraries take it: None for the module's proportions (0), else a
    positive number of millimetres, as `torvik --width` takes."""
    if width is None:
        return 0.0
    if isinstance(width, bool) or not isinstance(width, numbers.Real):
        raise TypeError(f"width must be a number of millimetres or None, not {type(width).__name__}")
    if not (math.isfinite(width) and width > 0):
        raise ValueError(f"width must be a positive number of millimetres, not {width!r}")
    return float(width)


def bore_text(bore, name="bore"):
    """A shaft bore as the mesh library reads it (torvik --bore's SHAPE, "5",
    "5:flat=4.5", "hex:5.5", "8:key=2x1"): its UTF-8 bytes, or None for None. TypeError
    for one that is not a str, ValueError for one with a NUL; its grammar and sizes are
    the library's to judge."""
    if bore is None:
        return None
    if not isinstance(bore, str):
        raise TypeError(f"{name} must be a str such as '5', '5:flat=4.5', 'hex:5.5' or '8:key=2x1', "
                        f"not {type(bore).__name__}")
    if "\0" in bore:
        raise ValueError(f"{name} {bore!r} holds a NUL character")
    return bore.encode("utf-8")


def kerf_width(kerf):
    """`kerf` as the mesh library takes it: a finite number of millimetres, 0 or more,
    as `torvik --kerf` takes (0: the part itself)."""
    if isinstance(kerf, bool) or not isinstance(kerf, numbers.Real):
        raise TypeError(f"kerf must be a number of millimetres, not {type(kerf).__name__}")
    value = finite_double("kerf", kerf)
    if not value >= 0:
        raise ValueError(f"kerf must be a number of millimetres, 0 or more, not {kerf!r}")
    return value
