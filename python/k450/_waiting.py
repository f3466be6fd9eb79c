"""Waiting for motion to end, and the stop command that no interrupt or exception skips.

A wait is a loop of single polls (each one exchange with the controller) with a short sleep
between them, so Ctrl+C is felt at once; whatever ends a wait early (KeyboardInterrupt,
any other exception, its timeout) sends the stop command before it goes on.
"""

import ctypes
import time

from . import _library
from .errors import E_LIMIT, E_NOT_OPEN, E_NOT_STARTED, MotionTimeout, _MoveOutcome

POLL_SLEEP = 0.01  # seconds between two polls


class Refused(Exception):
    """A call that the library refused before anything was sent: nothing to stop. Carries
    the exception to raise in its place."""

    def __init__(self, error):
        super().__init__(str(error))
        self.error = error


def send_stop(controller):
    """Sends the stop command (every axis) even through further KeyboardInterrupts, and
    gives the library's result. The axes this controller started are no longer moving."""
    while True:
        try:
            handle = controller._handle
            if handle is None:
                return E_NOT_OPEN
            result = controller._lib.k450_stop(handle)
            if result == 0:
                controller._all_stopped()
            return result
        except KeyboardInterrupt:
            continue


def stop_because(controller, error):
    """Sends the stop command because `error` ends what waited; notes on `error` when the
    stop itself failed."""
    result = send_stop(controller)
    if result != 0 and result != E_NOT_OPEN:
        failure = _library.failure(controller._lib, result, "the stop command")
        _note(error, f"the stop command could not be sent either: {failure}")
    elif result == E_NOT_OPEN:
        _note(error, "the stop command could not be sent: the controller is closed")


def _note(error, text):
    if hasattr(error, "add_note"):
        error.add_note(text)


def guarded(controller, body):
    """Runs `body`, which starts or waits for motion. Any exception from it except a move's
    own outcome (a limit reached, a move not started) and a refusal sends the stop command
    before it propagates."""
    try:
        return body()
    except Refused as refused:
        raise refused.error from None
    except _MoveOutcome:
        raise
    except BaseException as error:
        stop_because(controller, error)
        raise


def deadline_of(seconds):
    return None if seconds is None else time.monotonic() + seconds


def passed(deadline):
    return deadline is not None and time.monotonic() >= deadline


def timed_out(what, seconds):
    return MotionTimeout(
        f"{what}: the wait timed out after {seconds:g} s; the stop command has been sent; "
        f"give a longer timeout= if the motion needs longer"
    )


def poll_until_stopped(controller, axis, what, seconds=None, to_units=None):
    """Polls `axis` (1 to 6) until it has stopped and gives its position count; raises the
    outcome of the move that this controller started on it, or a timeout. `to_units`
    converts the position that an outcome carries. Run it inside `guarded`."""
    library = controller._lib
    done = ctypes.c_int32(0)
    position = ctypes.c_int32(0)
    deadline = deadline_of(seconds)
    while True:
        result = library.k450_wait_poll(
            controller._open_handle(), axis, ctypes.byref(done), ctypes.byref(position)
        )
        if result != 0:
            controller._waited(axis)
            raise outcome(controller, axis, result, what, position.value, to_units)
        if done.value:
            controller._waited(axis)
            return position.value
        if passed(deadline):
            raise timed_out(what, seconds)
        time.sleep(POLL_SLEEP)


def poll_until_idle(controller, what, seconds=None):
    """Polls the motion of every axis until none moves. Run it inside `guarded`."""
    library = controller._lib
    moving = ctypes.c_int32(0)
    deadline = deadline_of(seconds)
    while True:
        _library.check(
            library,
            library.k450_any_moving(controller._open_handle(), ctypes.byref(moving)),
            what,
        )
        if not moving.value:
            return
        if passed(deadline):
            raise timed_out(what, seconds)
        time.sleep(POLL_SLEEP)


def outcome(controller, axis, result, what, position, to_units=None):
    """The exception for a wait's `result`; for a limit reached or a move not started, with
    the axis's status and position (in its units, through `to_units`, where it has them)."""
    error = _library.failure(controller._lib, result, what)
    if result in (E_LIMIT, E_NOT_STARTED):
        error.axis = axis
        error.position = to_units(position) if to_units else position
        try:
            error.status = controller._read_status(axis, what)
        except Exception as reading:  # the status could not be read: the message says so
            _note(error, f"the axis's status could not be read: {reading}")
    return error
