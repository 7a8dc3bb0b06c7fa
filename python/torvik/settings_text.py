"""The settings file's text, written so that the module reads exactly what was meant.

Every value is checked before any text is written: a value of the wrong type raises
TypeError, one of the right type that the file cannot carry raises ValueError. The
values written are plain ints and floats taken from what was given, so a subclass's
own str() or repr() never reaches the file.
"""

import math
import operator
import reprlib

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1
DOUBLE_MAX = 1.7976931348623157e308


def _int_text(value):
    """`value` for a message: its digits, or its size for an int too long to print."""
    if abs(value) < 10**30:
        return str(value)
    return f"an int of about {'-' if value < 0 else ''}1e{int(math.log10(abs(value)))}"


def _value_text(value):
    """A value of any type for a message, kept short."""
    if isinstance(value, int) and not isinstance(value, bool):
        return _int_text(operator.index(value))
    return f"{type(value).__name__} {reprlib.repr(value)}"


def _finite_double(name, value):
    """An int or float `value` as a plain float, or ValueError when no double holds it."""
    if isinstance(value, int):
        exact = operator.index(value)  # a plain int, whatever the subclass
        try:
            return float(exact)
        except OverflowError:
            raise ValueError(
                f"{name} must be a finite number (a double reaches about {DOUBLE_MAX:.1e}), "
                f"not {_int_text(exact)}"
            ) from None
    number = float.__float__(value)  # a plain float, whatever the subclass
    if not math.isfinite(number):
        raise ValueError(f"{name} must be a finite number, not {number!r}")
    return number


def depth_text(depth):
    """`depth` as digits and a decimal exponent, with no decimal separator.

    The module reads a decimal by the separator of the user's locale; a text without
    one reads the same in every locale. The digits come from the shortest text that
    converts back to the same double, so a value of up to 15 significant digits
    (every depth a user types) reads back exactly: 20.5 becomes 205e-1.
    """
    if isinstance(depth, (int, float)) and not isinstance(depth, bool):
        value = _finite_double("depth", depth)
    else:
        try:
            value = float(depth)
        except OverflowError:
            raise ValueError(f"depth must be a finite number, not {_value_text(depth)}") from None
        if not math.isfinite(value):
            raise ValueError(f"depth must be a finite number, not {value!r}")
    text = repr(value)  # the shortest round-trip form: '20.5', '1e-05', '-0.0'
    sign = ""
    if text.startswith("-"):
        sign, text = "-", text[1:]
    mantissa, _, exponent_text = text.partition("e")
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction).lstrip("0")
    exponent = (int(exponent_text) if exponent_text else 0) - len(fraction)
    if not digits:
        return f"{sign}0e0"
    stripped = digits.rstrip("0")
    exponent += len(digits) - len(stripped)
    return f"{sign}{stripped}e{exponent}"


def check_int32(name, value):
    """`value` as a plain int in the module's signed 32-bit range; bool is not a number here."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    value = operator.index(value)
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"{name} must lie between {INT32_MIN} and {INT32_MAX}, not {_int_text(value)}")
    return value


def check_flag(name, value):
    """`value` as a bool; ints 0 and 1 are accepted as flags too."""
    if isinstance(value, bool):
        return bool(value)
    if isinstance(value, int) and operator.index(value) in (0, 1):
        return operator.index(value) == 1
    raise TypeError(f"{name} must be a bool, not {_value_text(value)}")


def check_depth(value):
    """`value` as the text depth_text writes; any int or float a double holds exactly or
    rounded, but no bool, NaN or infinity."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"depth must be a number, not {type(value).__name__}")
    return depth_text(_finite_double("depth", value))


def settings_text(aspect_rate, type, count, depth, crystal, big_hole):
    """The whole settings file for one call, every key written.

    BigHole is the one setting the module carries from call to call, so it is always
    sent: a call never depends on the one before it.
    """
    lines = [
        "[Setup]",
        f"AspectRate={check_int32('aspect_rate', aspect_rate)}",
        f"Type={check_int32('type', type)}",
        f"Count={check_int32('count', count)}",
        f"Depth={check_depth(depth)}",
        f"Crystal={int(check_flag('crystal', crystal))}",
        f"BigHole={int(check_flag('big_hole', big_hole))}",
    ]
    return "\n".join(lines) + "\n"
