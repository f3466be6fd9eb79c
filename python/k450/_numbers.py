"""Arguments as the library takes them: axes, whole numbers, pulses from units, timeouts."""

import math
import numbers

from .errors import invalid

AXIS_NAMES = ("X", "Y", "Z", "U", "V", "W")
INT32 = (-(2**31), 2**31 - 1)

TIMEOUT_DEFAULT = -1.0  # K450_TIMEOUT_DEFAULT: the library's own bound
TIMEOUT_NONE = 0.0  # K450_TIMEOUT_NONE: no bound


def axis_number(axis):
    """1 to 6 for "X" to "W" (either case) or 1 to 6."""
    if isinstance(axis, str):
        name = axis.strip().upper()
        if name in AXIS_NAMES:
            return AXIS_NAMES.index(name) + 1
    elif isinstance(axis, numbers.Integral) and not isinstance(axis, bool):
        if 1 <= axis <= len(AXIS_NAMES):
            return int(axis)
    raise invalid(f"no axis {axis!r}: give one of X, Y, Z, U, V, W (either case) or 1 to 6")


def whole(value, what):
    """`value` as an int: an integral number (an int, or a float without a fraction)."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise invalid(f"{what} {value!r} is not a number: give a whole number")
    if isinstance(value, numbers.Integral):
        return int(value)
    if not math.isfinite(value) or value != math.floor(value):
        raise invalid(f"{what} {value!r} is refused: give a whole number")
    return int(value)


def int32(value, what):
    """A whole number that fits the library's 32-bit integers."""
    number = whole(value, what)
    if not INT32[0] <= number <= INT32[1]:
        raise invalid(f"{what} {value!r} is out of range: give {INT32[0]} to {INT32[1]}")
    return number


def pulses(value, pulses_per_unit, what):
    """A count in pulses: `value` itself, or `value` units rounded to whole pulses (halves
    to even)."""
    if pulses_per_unit is None:
        return int32(value, what)
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise invalid(f"{what} {value!r} is not a number")
    scaled = float(value) * pulses_per_unit
    if not math.isfinite(scaled):
        raise invalid(f"{what} {value!r} is refused: give a finite number")
    return int32(round(scaled), f"{what} {value!r} (in pulses)")


def units(count, pulses_per_unit):
    """A count of pulses in the axis's units: the count itself without units."""
    return count if pulses_per_unit is None else count / pulses_per_unit


def scale(pulses_per_unit):
    """A validated `pulses_per_unit`: None (pulses) or a positive finite float."""
    if pulses_per_unit is None:
        return None
    if (
        isinstance(pulses_per_unit, bool)
        or not isinstance(pulses_per_unit, numbers.Real)
        or not math.isfinite(pulses_per_unit)
        or pulses_per_unit <= 0
    ):
        raise invalid(
            f"pulses_per_unit {pulses_per_unit!r} is refused: give a positive number of "
            f"pulses per unit (400 for 400 pulses per millimetre)"
        )
    return float(pulses_per_unit)


def timeout(value, default=TIMEOUT_DEFAULT):
    """The library's timeout for `value`: None the library's own bound, math.inf none,
    a positive number of seconds that bound."""
    if value is None:
        return default
    if isinstance(value, bool) or not isinstance(value, numbers.Real) or math.isnan(value):
        raise invalid(f"timeout {value!r} is not a number: give seconds, None or math.inf")
    if value == math.inf:
        return TIMEOUT_NONE
    if value <= 0:
        raise invalid(
            f"timeout {value!r} is refused: give a positive number of seconds, None for the "
            f"library's own bound or math.inf for none"
        )
    return float(value)


def direction(value):
    """K450_CW (1) or K450_CCW (-1) for "CW" or "CCW" (either case), 1 or -1."""
    if isinstance(value, str):
        name = value.strip().upper()
        if name in ("CW", "CCW"):
            return 1 if name == "CW" else -1
    elif isinstance(value, numbers.Integral) and not isinstance(value, bool) and value in (1, -1):
        return int(value)
    raise invalid(f"no direction {value!r}: give \"CW\" or \"CCW\" (either case)")


def line(value):
    """A command line as the bytes sent: ASCII, one line, without its carriage return."""
    if not isinstance(value, str):
        raise invalid(f"the line {value!r} is not a text: give a str")
    if any(c in value for c in "\r\n\0"):
        raise invalid(
            f"the line {value!r} is refused: give one line, without a carriage return, line "
            f"feed or NUL (the library adds the carriage return)"
        )
    try:
        return value.encode("ascii")
    except UnicodeEncodeError:
        raise invalid(
            f"the line {value!r} is refused: give ASCII characters only, which the controller "
            f"reads"
        ) from None
