"""A jog: an axis moving continuously until the stop command."""

from . import _library, _waiting


class Jog:
    """A running jog (axis.jog("CW")). As a `with` block it ends with the stop command
    however the block ends; stop() ends it otherwise. The stop command stops every axis."""

    def __init__(self, axis, direction):
        self._axis = axis
        self._direction = direction
        controller = axis.controller
        what = f"{axis.name}: jogging {'CW' if direction > 0 else 'CCW'}"

        def start():
            result = controller._lib.k450_jog(controller._open_handle(), axis.number, direction)
            if result != 0:
                raise _waiting.Refused(_library.failure(controller._lib, result, what))
            controller._started(axis.number)

        # An interrupt as the line goes out stops the axis before it propagates.
        _waiting.guarded(controller, start)
        self.running = True

    @property
    def axis(self):
        return self._axis

    def stop(self):
        """Sends the stop command (every axis)."""
        self.running = False
        self._axis.controller.stop()

    def __enter__(self):
        return self

    def __exit__(self, kind, error, traceback):
        self.running = False
        if error is None:
            self._axis.controller.stop()
        else:
            _waiting.stop_because(self._axis.controller, error)
        return False

    def __repr__(self):
        state = "running" if self.running else "stopped"
        direction = "CW" if self._direction > 0 else "CCW"
        return f"<k450.Jog {self._axis.name} {direction} {state}>"
