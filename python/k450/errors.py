"""The package's exceptions: k450.Error and one class below it for each kind of failure.

Each message says what failed (with the line sent and the reply read, where there was one)
and what to do about it.
"""


class Error(Exception):
    """A failure of the controller, its connection or the library.

    `result` is the library's result code (negative), None for a failure found by the
    package itself; `detail` the library's detail of the failure (the line sent, the
    reply read, the axis), empty where it gave none.
    """

    result = None
    detail = ""


class LibraryNotFound(Error):
    """libk450 (or STGLINK, which it loads) is missing, of the other width, or not libk450."""


class ControllerNotFound(Error):
    """No controller is connected, or it does not answer the identity query."""


class NotK450(Error):
    """The controller that answered is not of the K4 series."""


class InUse(Error):
    """Another program (the panel, another script) or another open here holds the controller."""


class NoReply(Error):
    """The controller sent no whole reply within the deadline."""


class SendFailed(Error):
    """A line could not be sent: the connection to the controller is lost."""


class InvalidArgument(Error, ValueError):
    """An axis, count, method, profile value or other argument that is refused."""


class _MoveOutcome(Error):
    """A move that ended otherwise than asked; `axis` its axis, `status` and `position`
    what the axis showed when the move had ended (None where they could not be read)."""

    axis = None
    status = None
    position = None


class LimitReached(_MoveOutcome):
    """A move ended on a limit sensor or a software limit; `status` says which."""


class MoveNotStarted(_MoveOutcome):
    """The controller did not start a move: neither the position nor the status changed."""


class MotionTimeout(Error):
    """A wait timed out; the stop command has been sent."""


class WaitCancelled(Error):
    """A wait ended because the controller was closed (or the wait cancelled) meanwhile;
    the stop command has been sent."""


class NotOpen(Error):
    """The controller has been closed."""


# The library's results (k450.h) and what each means for a script.
OK = 0
E_LIBRARY = -1
E_NO_CONTROLLER = -2
E_NOT_K4 = -3
E_IN_USE = -4
E_SEND = -5
E_NO_REPLY = -6
E_ARGUMENT = -7
E_BUFFER = -8
E_LIMIT = -9
E_NOT_STARTED = -10
E_TIMEOUT = -11
E_CANCELLED = -12
E_NOT_OPEN = -13

_KINDS = {
    E_LIBRARY: (
        LibraryNotFound,
        "libk450 cannot load STGLINK (libstglink.so, STGLINK.DLL) or one of its functions: "
        "put it beside libk450 or install it",
    ),
    E_NO_CONTROLLER: (
        ControllerNotFound,
        "check that the controller is switched on and connected by USB (or that k450sim "
        "runs), then open it again",
    ),
    E_NOT_K4: (NotK450, "this package drives controllers of the K4 series: connect the K450"),
    E_IN_USE: (
        InUse,
        "close the program that holds the controller (the STGPANEL panel, another script, "
        "or an open controller of this script), then open it again",
    ),
    E_SEND: (
        SendFailed,
        "the connection to the controller is lost: check its USB cable and power, then open "
        "it again",
    ),
    E_NO_REPLY: (
        NoReply,
        "check the controller's cable and power; if it stays silent, switch it off and on and "
        "open it again",
    ),
    E_ARGUMENT: (InvalidArgument, "give a value that the controller takes"),
    E_BUFFER: (Error, "the reply is longer than this package takes"),
    E_LIMIT: (
        LimitReached,
        "move the axis away from the limit (the other way) before moving it on",
    ),
    E_NOT_STARTED: (
        MoveNotStarted,
        "see the axis's status: it may stand on the limit it was to move towards, be moving "
        "already, not be selectable or have no stage connected",
    ),
    E_TIMEOUT: (
        MotionTimeout,
        "give a longer timeout= if the move needs longer",
    ),
    E_CANCELLED: (WaitCancelled, "the wait ended as the controller was closed; open it again"),
    E_NOT_OPEN: (NotOpen, "open the controller again with k450.open()"),
}


def from_result(result, what, text, detail, advice=None):
    """The exception for a library result: `what` failed, `text` the result's name,
    `detail` the library's detail; `advice` in place of the usual what to do."""
    kind, usual = _KINDS.get(result, (Error, "see the library's result text"))
    message = f"{what}: {text}"
    if detail:
        message += f" ({detail})"
    message += f"; {advice or usual}"
    error = kind(message)
    error.result = result
    error.detail = detail
    return error


def invalid(message):
    """A refused argument found by the package itself."""
    return InvalidArgument(message)
