"""Scripting the K450 six-axis stage controller from Python.

    import k450

    with k450.open() as ctl:
        x = ctl.axis("X")
        x.profile = k450.Profile(initial=100, rate=10, speed=1000)
        reached = x.move_by(1000)        # waits; the position reached

Pure Python over libk450 (libk450.so, K450.DLL) through ctypes. The library is loaded at
the first k450.open(): from beside this package first, then from the system's library
path; K450_LIBRARY names a file to load instead.

Safety: Ctrl+C or any exception during a wait sends the stop command before it
propagates; a controller's `with` block left by an exception while a move it started may
still run sends it too; a jog's `with` block ends with it. A move started with wait=False
runs on when the script ends normally.
"""

from . import _library
from .axis import Axis
from .controller import Controller, open
from .errors import (
    ControllerNotFound,
    Error,
    InUse,
    InvalidArgument,
    LibraryNotFound,
    LimitReached,
    MotionTimeout,
    MoveNotStarted,
    NoReply,
    NotK450,
    NotOpen,
    SendFailed,
    WaitCancelled,
)
from .jog import Jog
from .profile import Profile
from .status import Status

__all__ = [
    "Axis",
    "Controller",
    "ControllerNotFound",
    "Error",
    "InUse",
    "InvalidArgument",
    "Jog",
    "LibraryNotFound",
    "LimitReached",
    "MotionTimeout",
    "MoveNotStarted",
    "NoReply",
    "NotK450",
    "NotOpen",
    "Profile",
    "SendFailed",
    "Status",
    "WaitCancelled",
    "library_path",
    "library_version",
    "open",
]


def library_path():
    """The libk450 file in use (loading it first)."""
    return _library.path()


def library_version():
    """libk450's version, such as "1.0.0" (loading it first)."""
    library = _library.load()
    result, text = _library.text_of(library.k450_version)
    _library.check(library, result, "reading the library's version")
    return text
