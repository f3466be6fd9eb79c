"""Bad arguments are ValueError (k450.InvalidArgument) and send nothing; the profile's
ranges are the library's."""

import math

import pytest

import k450
from k450 import _library

BAD = [
    # what the call is, the call on a controller
    ("axis A", lambda c: c.axis("A")),
    ("axis 0", lambda c: c.axis(0)),
    ("axis 7", lambda c: c.axis(7)),
    ("axis True", lambda c: c.axis(True)),
    ("axis 1.0", lambda c: c.axis(1.0)),
    ("axis None", lambda c: c.axis(None)),
    ("pulses_per_unit 0", lambda c: c.axis("X", pulses_per_unit=0)),
    ("pulses_per_unit -400", lambda c: c.axis("X", pulses_per_unit=-400)),
    ("pulses_per_unit nan", lambda c: c.axis("X", pulses_per_unit=math.nan)),
    ("a fraction of a pulse", lambda c: c.axis("X").move_by(1.5)),
    ("a count beyond 32 bits", lambda c: c.axis("X").move_by(2**31)),
    ("a count beyond one step move", lambda c: c.axis("X").move_by(100000000)),
    ("a count that is text", lambda c: c.axis("X").move_by("100")),
    ("a target beyond 32 bits", lambda c: c.axis("X").move_to(-(2**31) - 1)),
    ("an infinite distance in units", lambda c: c.axis("X", 400).move_by(math.inf)),
    ("method 0", lambda c: c.axis("X").home(method=0)),
    ("method 13", lambda c: c.axis("X").home(method=13)),
    ("method 2.5", lambda c: c.axis("X").home(method=2.5)),
    ("direction up", lambda c: c.axis("X").jog("up")),
    ("direction 0", lambda c: c.axis("X").jog(0)),
    ("timeout 0", lambda c: c.axis("X").move_by(10, timeout=0)),
    ("timeout -1", lambda c: c.axis("X").move_by(10, timeout=-1)),
    ("timeout nan", lambda c: c.axis("X").move_by(10, timeout=math.nan)),
    ("wait 1", lambda c: c.axis("X").move_by(10, wait=1)),
    ("a profile that is a tuple", lambda c: setattr(c.axis("X"), "profile", (100, 10, 1000))),
    ("a preset of a fraction", lambda c: setattr(c.axis("X"), "position", 0.5)),
    ("a line with a carriage return", lambda c: c.send("Stop 0\rAxis1:GO CW")),
    ("a line that is not ASCII", lambda c: c.query("Axis1:Position\u00e9?")),
    ("a line that is bytes", lambda c: c.query(b"Axis1:Position?")),
]


@pytest.mark.parametrize("what, call", BAD, ids=[what for what, _ in BAD])
def test_a_bad_argument_is_valueerror_and_sends_nothing(ctl, sim, what, call):
    before = sim.lines()
    with pytest.raises(ValueError) as raised:
        call(ctl)
    assert isinstance(raised.value, k450.InvalidArgument)
    assert isinstance(raised.value, k450.Error)
    assert "give" in str(raised.value)  # what to do
    ctl.axis("X").position  # an exchange behind anything sent
    sent = sim.lines()[len(before) :]
    assert [line for line in sent if not line.endswith("?")] == [], "a command went out"


PROFILES = [
    (dict(initial=0), False),
    (dict(initial=1), True),
    (dict(initial=9999), True),
    (dict(initial=10000), False),
    (dict(rate=0), False),
    (dict(rate=1), True),
    (dict(rate=9999), True),
    (dict(rate=10000), False),
    (dict(speed=0), False),
    (dict(speed=1), True),
    (dict(speed=999999), True),
    (dict(speed=1000000), False),
    (dict(speed=-5), False),
]


@pytest.mark.parametrize("values, taken", PROFILES, ids=[repr(v) for v, _ in PROFILES])
def test_a_profile_is_refused_as_the_library_refuses_it(ctl, values, taken):
    full = {"initial": 100, "rate": 10, "speed": 1000, **values}
    library = _library.load()
    result = library.k450_set_profile(ctl._handle, 1, full["initial"], full["rate"], full["speed"])
    assert (result == 0) == taken
    if taken:
        ctl.axis("X").profile = k450.Profile(**full)
        assert ctl.axis("X").profile == k450.Profile(**full)
    else:
        with pytest.raises(ValueError) as raised:
            k450.Profile(**full)
        assert "give a whole number from" in str(raised.value)


@pytest.mark.parametrize("value", [100.5, "100", None, True, math.inf])
def test_a_profile_value_that_is_no_whole_number_is_refused(value):
    with pytest.raises(ValueError):
        k450.Profile(initial=value)
    assert k450.Profile(initial=100.0).initial == 100


def test_the_library_s_own_refusal_is_valueerror_with_its_detail(ctl):
    with pytest.raises(k450.InvalidArgument) as raised:
        ctl.axis("X").move_by(100000000)
    assert raised.value.result == -7 and raised.value.detail
    assert raised.value.detail in str(raised.value)
