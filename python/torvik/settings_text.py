"""The settings file's text, written so that the module reads exactly what was meant."""

import math

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1


def depth_text(depth):
    """`depth` as digits and a decimal exponent, with no decimal separator.

    The module reads a decimal by the separator of the user's locale; a text without
    one reads the same in every locale. The digits come from the shortest text that
    converts back to the same double, so a value of up to 15 significant digits
    (every depth a user types) reads back exactly: 20.5 becomes 205e-1.
    """
    value = float(depth)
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
    """`value` as an int in the module's signed 32-bit range; bool is not a number here."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"{name} must lie between {INT32_MIN} and {INT32_MAX}, not {value}")
    return value


def check_flag(name, value):
    """`value` as a bool; ints 0 and 1 are accepted as flags too."""
    if isinstance(value, bool):
        return value
    if isinstance(value, int) and value in (0, 1):
        return bool(value)
    raise TypeError(f"{name} must be a bool, not {type(value).__name__} {value!r}")


def check_depth(value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"depth must be a number, not {type(value).__name__}")
    return depth_text(value)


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
