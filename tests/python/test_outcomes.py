"""A move that ends on a limit and one that does not start, each its own exception with the
axis's status, whether the move was waited for at once, later, or by wait_idle."""

import pytest

import k450
from conftest import FAST

LIMITS = [
    # simulator options, move, the status flag that says which, where the axis ends
    (("--travel", "1:-1000,1000"), 5000, "cw_limit", 1000),
    (("--travel", "1:-1000,1000"), -5000, "ccw_limit", -1000),
    (("--soft-limits", "1:,500"), 2000, "cw_soft_limit", 500),
    (("--soft-limits", "1:-300,"), -2000, "ccw_soft_limit", -300),
]


@pytest.mark.parametrize("options, pulses, flag, end", LIMITS)
def test_a_limit_reached_is_limitreached_with_the_status_that_says_which(
    simulator, options, pulses, flag, end
):
    sim = simulator(*options)
    with k450.open() as ctl:
        x = ctl.axis("X")
        x.profile = FAST
        with pytest.raises(k450.LimitReached) as raised:
            x.move_by(pulses)
        error = raised.value
        assert getattr(error.status, flag) and error.status.limit
        assert error.position == end == x.position
        assert error.axis == 1
        assert "X: moving by" in str(error) and "limit" in str(error)
        assert isinstance(error, k450.Error)
    # The axis stopped on its own: nothing else is stopped for it.
    assert "Stop 0" not in sim.lines()


NOT_STARTED = [
    # the axis's state, the move, what its status then says
    ("cw-limit", 100, lambda s: s.cw_limit),
    ("ccw-limit", -100, lambda s: s.ccw_limit),
    ("unselectable", 100, lambda s: not s.selectable),
    ("disconnected", -100, lambda s: s.disconnected),
]


@pytest.mark.parametrize("state, pulses, says", NOT_STARTED)
def test_a_move_not_started_is_movenotstarted_with_the_status(simulator, state, pulses, says):
    sim = simulator("--state", f"1:{state}")
    with k450.open() as ctl:
        x = ctl.axis("X")
        before = x.position
        with pytest.raises(k450.MoveNotStarted) as raised:
            x.move_by(pulses)
        assert says(raised.value.status)
        assert raised.value.position == before == x.position
        assert "did not start" in str(raised.value)
    assert "Stop 0" not in sim.lines()


def test_the_outcome_of_a_move_without_waiting_comes_from_wait_and_from_wait_idle(simulator):
    simulator("--travel", "1:-1000,1000", "--travel", "2:-1000,1000")
    with k450.open() as ctl:
        x, y = ctl.axis("X"), ctl.axis("Y")
        x.profile = y.profile = FAST
        x.move_by(3000, wait=False)
        with pytest.raises(k450.LimitReached) as raised:
            x.wait()
        assert raised.value.status.cw_limit
        y.move_by(-3000, wait=False)
        with pytest.raises(k450.LimitReached) as raised:
            ctl.wait_idle()
        assert raised.value.status.ccw_limit and raised.value.axis == 2
        # Reported once: the next wait has nothing more to say.
        ctl.wait_idle()
        assert y.wait() == -1000
