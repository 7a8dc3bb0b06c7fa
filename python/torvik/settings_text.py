# SPDX-License-Identifier: MIT
"""The settings file's text, written so that the module reads exactly what was meant:
the hosts' library's, which every host of ours writes.

Every value is checked before any reaches the library (checks.py): a value of the
wrong type raises TypeError, one of the right type that the file cannot carry raises
ValueError.
"""

import ctypes

from . import _native
from .checks import check_depth, check_flag, check_int32, depth_value
from .shapes import SPUR_DISC

# Module.build's settings and the values of those not given, which are the module's
# own defaults but for BigHole, which build always sends.
DEFAULTS = {"aspect_rate": 1, "type": SPUR_DISC, "count": 24, "depth": 20.0, "crystal": False, "big_hole": True}


def depth_text(depth):
    """`depth` as digits and a decimal exponent, with no decimal separator.

    The module reads a decimal by the separator of the user's locale; a text without
    one reads the same in every locale. The digits are the shortest that convert back
    to the same double, so a value of up to 15 significant digits (every depth a user
    types) reads back exactly: 20.5 becomes 205e-1.
    """
    return _native.host_text("TorvikDepthText", depth_value(depth))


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


def settings_record(settings):
    """Checked settings (full_settings) as the libraries take them."""
    return _native.WheelSettings(settings["aspect_rate"], settings["type"], settings["count"],
                                 int(settings["crystal"]), settings["depth"], int(settings["big_hole"]), 0)


def settings_text(aspect_rate, type, count, depth, crystal, big_hole):
    """The whole settings file for one call, every key written.

    BigHole is the one setting the module carries from call to call, so it is always
    sent: a call never depends on the one before it.
    """
    checked = {
        "aspect_rate": check_int32("aspect_rate", aspect_rate),
        "type": check_int32("type", type),
        "count": check_int32("count", count),
        "depth": check_depth(depth),
        "crystal": check_flag("crystal", crystal),
        "big_hole": check_flag("big_hole", big_hole),
    }
    return _native.host_text("TorvikSettingsFileText", ctypes.byref(settings_record(checked)))

