"""Positions and moves in the user's unit: floats, rounded to whole pulses (halves to even)
when sent."""

import pytest

import k450
from conftest import FAST, step_line

ROUNDING = [
    # pulses per unit, a distance in units, the pulses sent
    (400, 2.5, 1000),
    (400, -0.0025, -1),
    (1, 2.5, 2),  # halfway: to the even count
    (1, 3.5, 4),
    (0.5, -5, -2),  # -2.5 pulses
    (3, 0.5, 2),  # 1.5 pulses
    (1000, 0.0004, 0),  # 0.4 pulses: nothing to move
]


@pytest.mark.parametrize("scale, distance, pulses", ROUNDING)
def test_a_distance_in_units_is_sent_as_whole_pulses(ctl, sim, scale, distance, pulses):
    axis = ctl.axis("X", pulses_per_unit=scale)
    axis.profile = FAST
    reached = axis.move_by(distance)
    assert ctl.axis("X").position == pulses
    assert reached == pytest.approx(pulses / scale) and isinstance(reached, float)
    moves = [line for line in sim.lines() if ":Pulse " in line]
    assert moves == ([step_line(pulses, FAST)] if pulses else [])


def test_positions_and_targets_in_units(ctl, sim):
    x = ctl.axis("x", pulses_per_unit=400)
    assert x.pulses_per_unit == 400.0
    x.profile = FAST
    x.position = 1.0
    assert x.position == 1.0  # an exchange behind the preset: it has been acted on
    assert "Axis1:Position 400" in sim.lines()
    assert x.move_by(2.5) == 3.5
    assert x.move_to(-1.25) == -1.25
    assert ctl.axis("X").position == -500
    assert ctl.axis("X").move_to(-100) == -100  # pulses by default: an int
    assert x.position == -0.25


def test_an_outcome_s_position_is_in_units(simulator):
    simulator("--travel", "1:-1000,1000")
    with k450.open() as ctl:
        x = ctl.axis("X", pulses_per_unit=200)
        x.profile = FAST
        with pytest.raises(k450.LimitReached) as raised:
            x.move_by(10.0)
        assert raised.value.position == 5.0
