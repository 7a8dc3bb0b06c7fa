"""The settings file's text, written so that the module reads exactly what was meant.

Every value is checked before any text is written (checks.py): a value of the wrong
type raises TypeError, one of the right type that the file cannot carry raises
ValueError.
"""

from .checks import check_depth, check_flag, check_int32, depth_value
from .shapes import SPUR_DISC

# Module.build's settings and the values of those not given, which are the module's
# own defaults but for BigHole, which build always sends.
DEFAULTS = {"aspect_rate": 1, "type": SPUR_DISC, "count": 24, "depth": 20.0, "crystal": False, "big_hole": True}


def depth_text(depth):
    """`depth` as digits and a decimal exponent, with no decimal separator.

    The module reads a decimal by the separator of the user's locale; a text without
    one reads the same in every locale. The digits come from the shortest text that
    converts back to the same double, so a value of up to 15 significant digits
    (every depth a user types) reads back exactly: 20.5 becomes 205e-1.
    """
    value = depth_value(depth)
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
        f"Depth={depth_text(check_depth(depth))}",
        f"Crystal={int(check_flag('crystal', crystal))}",
        f"BigHole={int(check_flag('big_hole', big_hole))}",
    ]
    return "\n".join(lines) + "\n"


def full_settings(settings):
    """`settings` (a dict of Module.build's keywords) with the DEFAULTS for those not
    given, checked as build checks them: plain ints, a float and bools."""
    unknown = sorted(set(settings) - set(DEFAULTS))
    if unknown:
        raise TypeError(f"no setting {unknown[0]!r}; the settings are {', '.join(DEFAULTS)}")
    chosen = {**DEFAULTS, **settings}
    depth = check_depth(chosen["depth"])
    return {
        "aspect_rate": check_int32("aspect_rate", chosen["aspect_rate"]),
        "type": check_int32("type", chosen["type"]),
        "count": check_int32("count", chosen["count"]),
        "depth": depth,
        "crystal": check_flag("crystal", chosen["crystal"]),
        "big_hole": check_flag("big_hole", chosen["big_hole"]),
    }
