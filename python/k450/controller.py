"""The controller: opening it, its axes, raw lines, motion of every axis, closing it."""

import ctypes
import threading
import weakref

from . import _library, _numbers, _waiting
from .axis import Axis
from .errors import E_NOT_OPEN, NotOpen
from .status import Status

# Replies longer than this are refused by the library as too long for the buffer (and lost).
QUERY_REPLY_SIZE = 65536


def open():  # noqa: A001 - the package's entry point: k450.open()
    """Opens the first controller and claims it for this program until it is closed (or
    the program ends). Use it in a `with` block: leaving the block closes it, and leaving it
    by an exception while a move that it started may still run sends the stop command."""
    library = _library.load()
    handle = ctypes.c_int32(0)  # handles are positive: 0 until one is open
    try:
        _library.check(library, library.k450_open(ctypes.byref(handle)), "opening the controller")
        result, identity = _library.text_of(library.k450_identity, handle.value)
        _library.check(library, result, "reading the controller's identity")
        return Controller(library, handle.value, identity)
    except BaseException:
        # Given up at once, even when Ctrl+C came as the controller was opened.
        if handle.value > 0:
            library.k450_close(handle.value)
        raise


class Controller:
    """An open K450 controller. Any thread may use it; the library sends one line (and
    reads its reply) at a time, and a wait holds nothing between its polls, so a stop from
    another thread ends a wait in this one: the axis stops, so the wait ends."""

    def __init__(self, library, handle, identity):
        self._lib = library
        self._handle = handle
        self._identity = identity
        self._lock = threading.Lock()
        self._may_run = set()  # axes on which a move that this controller started may run
        self._unwaited = set()  # axes whose last move's outcome has not been waited for
        # A controller dropped without close() is closed when it is collected (moves run on).
        self._finalizer = weakref.finalize(self, library.k450_close, handle)

    # The controller as a whole.

    @property
    def identity(self):
        """The controller's reply to the identity query, such as "VELTRA,K450,...";"""
        return self._identity

    @property
    def closed(self):
        return self._handle is None

    def axis(self, axis, pulses_per_unit=None):
        """The axis "X" to "W" (either case) or 1 to 6. With `pulses_per_unit`, positions
        and moves are in the user's unit (millimetres, degrees) as floats, rounded to whole
        pulses when sent; in pulses by default."""
        return Axis(self, _numbers.axis_number(axis), _numbers.scale(pulses_per_unit))

    @property
    def axes(self):
        """The six axes, X to W, in pulses."""
        return tuple(Axis(self, number, None) for number in range(1, 7))

    @property
    def moving(self):
        """Whether any axis moves."""
        moving = ctypes.c_int32(0)
        self._check(
            self._lib.k450_any_moving(self._open_handle(), ctypes.byref(moving)),
            "asking whether any axis moves",
        )
        return bool(moving.value)

    def stop(self):
        """Sends the stop command: every axis stops at once, where it is. A wait in progress
        in another thread ends as its axis stops."""
        self._check(_waiting.send_stop(self), "the stop command")

    def wait_idle(self, timeout=None):
        """Waits until no axis moves; then raises, for the first axis whose last move this
        controller started without waiting for it, the outcome of that move (LimitReached,
        MoveNotStarted). `timeout`: seconds, None for no bound. KeyboardInterrupt, any
        exception and the timeout send the stop command before they propagate."""
        seconds = None if timeout is None else _positive_seconds(timeout)
        what = "waiting until no axis moves"

        def body():
            _waiting.poll_until_idle(self, what, seconds)
            with self._lock:
                axes = sorted(self._unwaited)
            for number in axes:
                self.axis(number).wait()

        _waiting.guarded(self, body)

    def send(self, line):
        """Sends one command line as it stands (the library adds the carriage return)."""
        data = _numbers.line(line)
        self._check(self._lib.k450_send(self._open_handle(), data), f"sending {line!r}")

    def query(self, line):
        """Sends one line and gives its reply, without the carriage return."""
        data = _numbers.line(line)
        reply = ctypes.create_string_buffer(QUERY_REPLY_SIZE)
        self._check(
            self._lib.k450_query(self._open_handle(), data, reply, QUERY_REPLY_SIZE),
            f"the query {line!r}",
        )
        return reply.value.decode("latin-1")

    def close(self):
        """Closes the controller and gives it up for other programs. Moves under way run
        on; waits in progress in other threads end."""
        with self._lock:
            handle, self._handle = self._handle, None
        if handle is None:
            return
        self._finalizer.detach()
        self._check(self._lib.k450_close(handle), "closing the controller")

    def __enter__(self):
        return self

    def __exit__(self, kind, error, traceback):
        try:
            if error is not None and not _normal_end(error):
                with self._lock:
                    may_run = bool(self._may_run)
                if may_run:
                    _waiting.stop_because(self, error)
        finally:
            if error is None:
                self.close()
            else:
                try:
                    self.close()
                except Exception as closing:
                    _waiting._note(error, f"closing the controller failed too: {closing}")
        return False

    def __repr__(self):
        state = "closed" if self.closed else "open"
        return f"<k450.Controller {self._identity!r} {state}>"

    # What the axes use.

    def _open_handle(self):
        handle = self._handle
        if handle is None:
            raise NotOpen("the controller is closed: open it again with k450.open()")
        return handle

    def _check(self, result, what, advice=None):
        if result == E_NOT_OPEN and self._handle is None:
            raise NotOpen(f"{what}: the controller is closed; open it again with k450.open()")
        _library.check(self._lib, result, what, advice)

    def _read_status(self, axis, what):
        flags, sb1, sb2, sb3 = (ctypes.c_int32(0) for _ in range(4))
        text = ctypes.create_string_buffer(_library.TEXT_SIZE)
        self._check(
            self._lib.k450_status(
                self._open_handle(),
                axis,
                ctypes.byref(flags),
                ctypes.byref(sb1),
                ctypes.byref(sb2),
                ctypes.byref(sb3),
                text,
                _library.TEXT_SIZE,
            ),
            what,
        )
        return Status(flags.value, sb1.value, sb2.value, sb3.value, text.value.decode("latin-1"))

    def _started(self, axis):
        with self._lock:
            self._may_run.add(axis)
            self._unwaited.add(axis)

    def _waited(self, axis):
        with self._lock:
            self._may_run.discard(axis)
            self._unwaited.discard(axis)

    def _all_stopped(self):
        with self._lock:
            self._may_run.clear()


def _normal_end(error):
    """sys.exit() or sys.exit(0): the script ends as it means to, its moves left running."""
    return isinstance(error, SystemExit) and error.code in (None, 0)


def _positive_seconds(timeout):
    seconds = _numbers.timeout(timeout)
    return None if seconds == _numbers.TIMEOUT_NONE else seconds
