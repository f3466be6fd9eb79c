"""Finding and loading libk450, and the prototypes of its calls.

The library is looked for beside this package first, then where the installation put it,
then where the system's loader finds it; K450_LIBRARY, when set, names the one file to load
instead. On Windows it is K450.DLL of this interpreter's width (32 or 64 bit), in the
package's folder, in its x86 or x64 folder, or on the system's search path.
"""

import ctypes
import ctypes.util
import os
import struct
import sys
import threading

from .errors import LibraryNotFound, from_result

ENVIRONMENT_VARIABLE = "K450_LIBRARY"
WINDOWS = sys.platform == "win32"
INTERPRETER_BITS = struct.calcsize("P") * 8
FILE_NAME = "K450.DLL" if WINDOWS else "libk450.so"
TRANSPORT_FILE_NAME = "STGLINK.DLL" if WINDOWS else "libstglink.so"

_i32 = ctypes.c_int32
_p32 = ctypes.POINTER(ctypes.c_int32)
_text = ctypes.c_char_p
_buffer = ctypes.c_char_p  # a caller-owned buffer (ctypes.create_string_buffer)

# name: argument types; every call returns an int32_t result.
PROTOTYPES = {
    "k450_version": (_buffer, _i32),
    "k450_result_text": (_i32, _buffer, _i32),
    "k450_last_detail": (_buffer, _i32),
    "k450_open": (_p32,),
    "k450_close": (_i32,),
    "k450_identity": (_i32, _buffer, _i32),
    "k450_send": (_i32, _text),
    "k450_query": (_i32, _text, _buffer, _i32),
    "k450_status": (_i32, _i32, _p32, _p32, _p32, _p32, _buffer, _i32),
    "k450_position": (_i32, _i32, _p32),
    "k450_set_position": (_i32, _i32, _i32),
    "k450_set_profile": (_i32, _i32, _i32, _i32, _i32),
    "k450_profile": (_i32, _i32, _p32, _p32, _p32),
    "k450_move_by": (_i32, _i32, _i32, _i32, ctypes.c_double, _p32),
    "k450_move_to": (_i32, _i32, _i32, _i32, ctypes.c_double, _p32),
    "k450_home": (_i32, _i32, _i32, _i32, ctypes.c_double, _p32),
    "k450_jog": (_i32, _i32, _i32),
    "k450_stop": (_i32,),
    "k450_axis_moving": (_i32, _i32, _p32),
    "k450_any_moving": (_i32, _p32),
    "k450_wait": (_i32, _i32, ctypes.c_double, _p32),
    "k450_wait_poll": (_i32, _i32, _p32, _p32),
    "k450_cancel": (_i32,),
}

_lock = threading.Lock()
_loaded = None  # (library, path) once loaded


def file_bits(path):
    """The width (32 or 64) of the ELF or PE file at `path`, None when it is neither."""
    try:
        with open(path, "rb") as file:
            head = file.read(64)
            if head[:4] == b"\x7fELF" and len(head) > 4:
                return {1: 32, 2: 64}.get(head[4])
            if head[:2] == b"MZ" and len(head) >= 64:
                (offset,) = struct.unpack_from("<I", head, 0x3C)
                file.seek(offset)
                header = file.read(6)
                if len(header) == 6 and header[:4] == b"PE\0\0":
                    (machine,) = struct.unpack_from("<H", header, 4)
                    return {0x14C: 32, 0x8664: 64, 0xAA64: 64}.get(machine)
    except OSError:
        pass
    return None


def _beside_package():
    """The files looked for first: beside the package's modules (on Windows also in its
    folder of this width), then where an installation put the library."""
    here = os.path.dirname(os.path.abspath(__file__))
    places = [os.path.join(here, FILE_NAME)]
    if WINDOWS:
        places.append(os.path.join(here, "x64" if INTERPRETER_BITS == 64 else "x86", FILE_NAME))
    try:
        from . import _installed  # written by the installation only
    except ImportError:
        pass
    else:
        places.append(os.path.normpath(os.path.join(here, _installed.LIBRARY_FOLDER, FILE_NAME)))
    return places


def _system_names():
    if WINDOWS:
        return [FILE_NAME]
    names = []
    found = ctypes.util.find_library("k450")
    if found:
        names.append(found)
    if FILE_NAME not in names:
        names.append(FILE_NAME)
    return names


def _load_file(name):
    if WINDOWS:
        # stdcall on 32-bit Windows. A bare name is looked for along the classic search path
        # (the program's folder, the system folders, PATH), a path as it stands.
        if os.path.basename(name) == name:
            return ctypes.WinDLL(name, winmode=0)
        return ctypes.WinDLL(name)
    return ctypes.CDLL(name)


def _width_advice(path):
    bits = file_bits(path)
    if bits is not None and bits != INTERPRETER_BITS:
        return (
            f"{path} is a {bits}-bit library and this Python is {INTERPRETER_BITS}-bit: "
            f"it needs the {INTERPRETER_BITS}-bit {FILE_NAME}"
            + (" (the x64 folder's)" if WINDOWS and INTERPRETER_BITS == 64 else "")
            + (" (the x86 folder's)" if WINDOWS and INTERPRETER_BITS == 32 else "")
        )
    return None


def _refusal(path, error):
    advice = _width_advice(path)
    if advice:
        return advice
    return f"{path} could not be loaded: {error}"


def _what_to_do():
    if WINDOWS:
        return (
            f"put the {INTERPRETER_BITS}-bit {FILE_NAME} with {TRANSPORT_FILE_NAME} beside it "
            f"into the k450 package's folder (the ZIP's python folder has both widths), "
            f"or set {ENVIRONMENT_VARIABLE} to the file"
        )
    return (
        f"install the stgpanel package, or put {FILE_NAME} and {TRANSPORT_FILE_NAME} into the "
        f"k450 package's folder, or set {ENVIRONMENT_VARIABLE} to the file"
    )


def _find():
    """Loads the library; (library, path) or LibraryNotFound saying where it looked."""
    named = os.environ.get(ENVIRONMENT_VARIABLE)
    if named:
        if not os.path.exists(named):
            raise LibraryNotFound(
                f"libk450 not found: {ENVIRONMENT_VARIABLE} names {named}, which does not "
                f"exist; set it to the {INTERPRETER_BITS}-bit {FILE_NAME} or unset it"
            )
        try:
            return _load_file(os.path.abspath(named)), os.path.realpath(named)
        except OSError as error:
            raise LibraryNotFound(
                f"libk450 not loaded: {_refusal(named, error)} "
                f"({ENVIRONMENT_VARIABLE} names it)"
            ) from None
    refusals = []
    for path in _beside_package():
        if os.path.exists(path):
            try:
                return _load_file(path), os.path.realpath(path)
            except OSError as error:
                refusals.append(_refusal(path, error))
    for name in _system_names():
        try:
            library = _load_file(name)
        except OSError as error:
            if WINDOWS and getattr(error, "winerror", None) == 193:
                refusals.append(
                    f"the {FILE_NAME} on the system's search path is not a {INTERPRETER_BITS}-bit "
                    f"library, and this Python is {INTERPRETER_BITS}-bit"
                )
            continue
        return library, name
    looked = " and ".join(_beside_package())
    system = "the system's search path" if WINDOWS else "the system's library path"
    if refusals:
        raise LibraryNotFound(f"libk450 not loaded: {'; '.join(refusals)}; {_what_to_do()}")
    raise LibraryNotFound(
        f"libk450 not found: looked for {looked}, then for {FILE_NAME} on {system}; "
        f"this Python is {INTERPRETER_BITS}-bit and needs the {INTERPRETER_BITS}-bit "
        f"{FILE_NAME}; {_what_to_do()}"
    )


def _bind(library, path):
    for name, arguments in PROTOTYPES.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            raise LibraryNotFound(
                f"{path} does not export {name}: it is not libk450, or an older one; "
                f"{_what_to_do()}"
            ) from None
        function.argtypes = arguments
        function.restype = ctypes.c_int32


def load():
    """The loaded library (loaded at the first call), its calls' prototypes set."""
    global _loaded
    with _lock:
        if _loaded is None:
            library, path = _find()
            _bind(library, path)
            _loaded = (library, path)
        return _loaded[0]


def path():
    """The file the library was loaded from (loading it first)."""
    load()
    return _loaded[1]


TEXT_SIZE = 256  # K450_TEXT_SIZE: the longest text a call gives, terminating zero included


def text_of(call, *arguments, size=TEXT_SIZE):
    """(result, text) of a call that writes a text into a buffer of `size` bytes."""
    buffer = ctypes.create_string_buffer(size)
    result = call(*arguments, buffer, size)
    return result, buffer.value.decode("latin-1") if result == 0 else ""


def failure(library, result, what, advice=None):
    """The exception for `result`, with the calling thread's detail of its last failure;
    call it before this thread makes another call."""
    detail_result, detail = text_of(library.k450_last_detail)
    text_result, text = text_of(library.k450_result_text, result)
    if text_result != 0:
        text = f"result {result}"
    return from_result(result, what, text, detail if detail_result == 0 else "", advice)


def check(library, result, what, advice=None):
    """Raises the exception for `result` unless it is success."""
    if result != 0:
        raise failure(library, result, what, advice)
