"""The drive profile of an axis's moves."""

from ._numbers import whole
from .errors import invalid

# The panel's checks of its three speed fields, which libk450 makes again when a profile
# is set (and its refusal stands): a profile is made before any controller is open, and a
# script is told of a bad value at the line that wrote it, before anything moves.
LIMITS = {"initial": (1, 9999), "rate": (1, 9999), "speed": (1, 999999)}


class Profile:
    """Initial speed (pulses per second), acceleration rate and driving speed (pulses per
    second) of a move; by default the panel's start values 100, 10 and 1000.

    A move starts at the initial speed, speeds up to the driving speed within the rate's
    milliseconds and slows down again over the same time to stop on its last pulse.
    """

    __slots__ = ("_initial", "_rate", "_speed")

    def __init__(self, initial=100, rate=10, speed=1000):
        values = {}
        for name, value in (("initial", initial), ("rate", rate), ("speed", speed)):
            low, high = LIMITS[name]
            number = whole(value, f"the profile's {name}")
            if not low <= number <= high:
                raise invalid(
                    f"the profile's {name} {value!r} is refused: give a whole number from "
                    f"{low} to {high}"
                )
            values[name] = number
        self._initial = values["initial"]
        self._rate = values["rate"]
        self._speed = values["speed"]

    @property
    def initial(self):
        return self._initial

    @property
    def rate(self):
        return self._rate

    @property
    def speed(self):
        return self._speed

    def __eq__(self, other):
        if not isinstance(other, Profile):
            return NotImplemented
        return (self.initial, self.rate, self.speed) == (other.initial, other.rate, other.speed)

    def __hash__(self):
        return hash((self.initial, self.rate, self.speed))

    def __repr__(self):
        return f"Profile(initial={self.initial}, rate={self.rate}, speed={self.speed})"
