"""Finding libk450: beside the package as the build lays it out, a file named by
K450_LIBRARY, and the messages for a library missing, of the other width, not libk450, or
without STGLINK beside it. Each case loads in a Python of its own."""

import os
import re
import shutil
import struct

import pytest

import k450
from k450 import _library
from conftest import run_script

PACKAGE = os.path.dirname(os.path.abspath(k450.__file__))
OPENING = (
    "import k450\n"
    "try:\n"
    "    k450.open()\n"
    "except k450.Error as error:\n"
    "    print(type(error).__name__)\n"
    "    print(error)\n"
)


def opening(env_changes, path=None):
    """What k450.open() raises in a child Python: (class name, message)."""
    environment = {k: v for k, v in os.environ.items() if k != "K450_LIBRARY"}
    if path is not None:
        # A copy of the package: its libraries are what lies beside it, or the system's.
        environment["PYTHONPATH"] = path
        environment.pop("LD_LIBRARY_PATH", None)
    environment.update(env_changes)
    done = run_script(OPENING, env=environment)
    assert done.returncode == 0, done.stderr
    kind, _, message = done.stdout.partition("\n")
    return kind, message.strip()


def package_copy(tmp_path, libraries):
    """A copy of the package's modules with `libraries` (file names) beside them."""
    copy = tmp_path / "site" / "k450"
    copy.mkdir(parents=True)
    for name in os.listdir(PACKAGE):
        if name.endswith(".py") or name in libraries:
            shutil.copy(os.path.join(PACKAGE, name), copy / name)
    return str(copy.parent)


def test_the_build_lays_the_package_out_with_its_libraries(sim):
    assert sorted(n for n in os.listdir(PACKAGE) if n.endswith(".so")) == [
        "libk450.so",
        "libstglink.so",
    ]
    assert k450.library_path() == os.path.realpath(os.path.join(PACKAGE, "libk450.so"))
    assert re.fullmatch(r"\d+\.\d+\.\d+", k450.library_version())
    with k450.open() as ctl:
        assert ctl.identity


def system_has_libk450(monkeypatch):
    """Whether the system's search path (not the build's) has a libk450."""
    monkeypatch.delenv("LD_LIBRARY_PATH", raising=False)
    return bool(_library.ctypes.util.find_library("k450"))


def test_a_library_missing_is_named_with_where_it_was_looked_for(tmp_path, root, monkeypatch):
    if system_has_libk450(monkeypatch):
        pytest.skip("a libk450 is installed on this system, where the package finds it")
    kind, message = opening({}, package_copy(tmp_path, []))
    assert kind == "LibraryNotFound"
    assert os.path.join(str(tmp_path / "site" / "k450"), "libk450.so") in message
    assert "64-bit" in message and "K450_LIBRARY" in message


def test_the_file_k450_library_names_is_loaded_or_said_missing(tmp_path, sim):
    missing = str(tmp_path / "nowhere" / "libk450.so")
    kind, message = opening({"K450_LIBRARY": missing})
    assert kind == "LibraryNotFound" and missing in message
    # The build's own library, named: it opens the controller.
    named = os.path.join(PACKAGE, "libk450.so")
    done = run_script(
        "import k450\nwith k450.open() as c:\n    print(k450.library_path())\n",
        env=dict(os.environ, K450_LIBRARY=named),
    )
    assert done.stdout.strip() == os.path.realpath(named), done.stderr


def elf32(path):
    """A 32-bit ELF shared object's header (x86), which a 64-bit loader refuses."""
    header = b"\x7fELF" + bytes([1, 1, 1]) + bytes(9)
    header += struct.pack("<HHI", 3, 3, 1) + bytes(52 - 24)
    path.write_bytes(header)
    return str(path)


def test_a_library_of_the_other_width_is_said_so(tmp_path):
    narrow = elf32(tmp_path / "libk450.so")
    assert _library.file_bits(narrow) == 32
    kind, message = opening({"K450_LIBRARY": narrow})
    assert kind == "LibraryNotFound"
    assert f"{narrow} is a 32-bit library and this Python is 64-bit" in message
    assert "needs the 64-bit libk450.so" in message


def test_a_library_of_the_other_width_beside_the_package_is_said_so(tmp_path):
    site = package_copy(tmp_path, [])
    elf32(tmp_path / "site" / "k450" / "libk450.so")
    kind, message = opening({}, site)
    if kind != "LibraryNotFound":
        pytest.skip("a libk450 is installed on this system, where the package finds it")
    assert "is a 32-bit library and this Python is 64-bit" in message


def test_a_library_that_is_not_libk450_is_said_so(tmp_path):
    kind, message = opening({"K450_LIBRARY": os.path.join(PACKAGE, "libstglink.so")})
    assert kind == "LibraryNotFound"
    assert "does not export k450_" in message


def test_libk450_without_stglink_beside_it_names_it(tmp_path, sim):
    kind, message = opening({}, package_copy(tmp_path, ["libk450.so"]))
    assert kind == "LibraryNotFound"
    assert "libstglink.so" in message and "opening the controller" in message


WIDTHS = [("K450_DLL_32", 32), ("K450_DLL_64", 64)]


@pytest.mark.parametrize("variable, bits", WIDTHS)
def test_the_width_of_a_windows_dll_is_read_from_its_header(variable, bits):
    dll = os.environ.get(variable)
    if not dll:
        pytest.skip("this build has no Windows cross-builds")
    assert _library.file_bits(dll) == bits
    assert _library.file_bits(os.path.join(PACKAGE, "libk450.so")) == 64
    assert _library.file_bits(os.path.join(PACKAGE, "__init__.py")) is None
