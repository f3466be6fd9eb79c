"""One axis of the controller: its profile, status and position, and its moves."""

import ctypes

from . import _library, _numbers, _waiting
from .errors import invalid
from .jog import Jog
from .profile import Profile


class Axis:
    """Axis X, Y, Z, U, V or W of an open controller (ctl.axis("X")).

    Positions and distances are pulse counts (ints, positive towards CW), or with
    `pulses_per_unit` the user's unit as floats, rounded to whole pulses when sent.

    A move waits by default (wait=True) and gives the position reached; KeyboardInterrupt
    or any exception during the wait, and its timeout, send the stop command (every axis)
    before they propagate. With wait=False the move runs on until wait() or the end of the
    move, even after the script ends.
    """

    __slots__ = ("_controller", "_number", "_scale")

    def __init__(self, controller, number, pulses_per_unit):
        self._controller = controller
        self._number = number
        self._scale = pulses_per_unit

    @property
    def name(self):
        return _numbers.AXIS_NAMES[self._number - 1]

    @property
    def number(self):
        return self._number

    @property
    def pulses_per_unit(self):
        return self._scale

    @property
    def controller(self):
        return self._controller

    def __repr__(self):
        unit = "" if self._scale is None else f", pulses_per_unit={self._scale:g}"
        return f"<k450.Axis {self.name}{unit}>"

    # Profile, status, position.

    @property
    def profile(self):
        """The drive profile of this axis's moves; Profile() (100, 10, 1000) until set."""
        values = [ctypes.c_int32(0) for _ in range(3)]
        self._check(
            self._lib.k450_profile(self._handle(), self._number, *map(ctypes.byref, values)),
            "reading the profile",
        )
        return Profile(*(value.value for value in values))

    @profile.setter
    def profile(self, profile):
        if not isinstance(profile, Profile):
            raise invalid(
                f"{self.name}: the profile {profile!r} is refused: give a "
                f"k450.Profile(initial=, rate=, speed=)"
            )
        self._check(
            self._lib.k450_set_profile(
                self._handle(), self._number, profile.initial, profile.rate, profile.speed
            ),
            f"setting the profile {profile!r}",
        )

    @property
    def status(self):
        """The axis's status now (k450.Status)."""
        return self._controller._read_status(self._number, f"{self.name}: reading the status")

    @property
    def position(self):
        """The position count, in the axis's units. Setting it presets the count without
        moving the axis (refused while it moves)."""
        # The call a scan makes most: nothing built on the way to a success.
        position = ctypes.c_int32()
        controller = self._controller
        result = controller._lib.k450_position(
            controller._open_handle(), self._number, ctypes.byref(position)
        )
        if result:
            self._check(result, "reading the position")
        return position.value if self._scale is None else position.value / self._scale

    @position.setter
    def position(self, value):
        count = _numbers.pulses(value, self._scale, f"{self.name}: the position")
        self._check(
            self._lib.k450_set_position(self._handle(), self._number, count),
            f"presetting the position to {value!r}",
        )

    @property
    def moving(self):
        """Whether this axis moves."""
        moving = ctypes.c_int32(0)
        self._check(
            self._lib.k450_axis_moving(self._handle(), self._number, ctypes.byref(moving)),
            "asking whether it moves",
        )
        return bool(moving.value)

    # Motion.

    def move_by(self, distance, *, wait=True, timeout=None):
        """Moves by `distance` (positive towards CW) with the axis's profile; with `wait`,
        waits and gives the position reached. `timeout`: None for the library's bound (the
        time the move takes, times 1.5, plus 2 s), math.inf for none, or seconds."""
        count = _numbers.pulses(distance, self._scale, f"{self.name}: the distance")
        seconds = _numbers.timeout(timeout)
        return self._move(
            lambda handle: self._lib.k450_move_by(
                handle, self._number, count, 0, seconds, None
            ),
            wait,
            f"moving by {distance!r}",
        )

    def move_to(self, target, *, wait=True, timeout=None):
        """Moves to position `target`: by the difference from the position read first, as
        move_by moves."""
        count = _numbers.pulses(target, self._scale, f"{self.name}: the target")
        seconds = _numbers.timeout(timeout)
        return self._move(
            lambda handle: self._lib.k450_move_to(
                handle, self._number, count, 0, seconds, None
            ),
            wait,
            f"moving to {target!r}",
        )

    def home(self, *, method, wait=True, timeout=None):
        """Returns to the origin by origin-return method `method` (1 to 12, as the stage's
        sensors ask), with the axis's profile. `timeout`: None (no bound) or seconds."""
        number = _numbers.int32(method, f"{self.name}: the origin-return method")
        seconds = _numbers.timeout(timeout)
        return self._move(
            lambda handle: self._lib.k450_home(handle, self._number, number, 0, seconds, None),
            wait,
            f"returning to the origin by method {method!r}",
        )

    def jog(self, direction):
        """Starts moving continuously "CW" or "CCW" with the axis's profile, until the stop
        command: use it as `with x.jog("CW"): ...`, whose end sends the stop command however
        the block ends (or call stop() on what it gives)."""
        return Jog(self, _numbers.direction(direction))

    def wait(self, timeout=None):
        """Waits until the axis has stopped and gives its position; raises the outcome of
        the last move that this controller started on it (LimitReached, MoveNotStarted).
        `timeout`: None for the bound given when the move started, or seconds.
        KeyboardInterrupt, any exception and the timeout send the stop command first."""
        seconds = None
        if timeout is not None:
            seconds = _numbers.timeout(timeout)
            seconds = None if seconds == _numbers.TIMEOUT_NONE else seconds
        what = f"{self.name}: waiting for the end of the motion"
        count = _waiting.guarded(
            self._controller,
            lambda: _waiting.poll_until_stopped(
                self._controller, self._number, what, seconds, self._units
            ),
        )
        return self._units(count)

    # Helpers.

    @property
    def _lib(self):
        return self._controller._lib

    def _handle(self):
        return self._controller._open_handle()

    def _check(self, result, what):
        if result:
            self._controller._check(result, f"{self.name}: {what}")

    def _units(self, count):
        return _numbers.units(count, self._scale)

    def _move(self, start, wait, what):
        """Starts a move with `start(handle)`; with `wait`, waits for its end. Whatever
        interrupts the start or the wait sends the stop command, but not a refusal (nothing
        was sent)."""
        controller = self._controller
        what = f"{self.name}: {what}"
        if not isinstance(wait, bool):
            raise invalid(f"{what}: wait={wait!r} is refused: give True or False")

        def run():
            try:
                result = start(controller._open_handle())
            except BaseException:
                controller._started(self._number)  # the line may have gone
                raise
            if result != 0:
                raise _waiting.Refused(_library.failure(self._lib, result, what))
            controller._started(self._number)
            if not wait:
                return None
            return self._units(
                _waiting.poll_until_stopped(controller, self._number, what, None, self._units)
            )

        if not wait:
            try:
                return run()
            except _waiting.Refused as refused:
                raise refused.error from None
        return _waiting.guarded(controller, run)
