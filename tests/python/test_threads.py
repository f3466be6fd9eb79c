"""One controller from several threads: a stop from a second thread ends a wait in the
first, and waits on two axes in two threads each end with their own move."""

import threading

from conftest import BOUND, FAST, SLOW, after, step_line, wait_for


def in_thread(function):
    """Runs `function` in a thread; its result or exception once joined."""
    outcome = {}

    def run():
        try:
            outcome["result"] = function()
        except BaseException as error:  # handed to the test
            outcome["error"] = error

    thread = threading.Thread(target=run)
    thread.start()
    return thread, outcome


def test_a_stop_from_a_second_thread_ends_a_wait_in_the_first(ctl, sim):
    x = ctl.axis("X")
    x.profile = SLOW
    thread, outcome = in_thread(lambda: x.move_by(90000))
    wait_for(lambda: x.position > 0, "the waited move under way")
    ctl.stop()
    thread.join(BOUND)
    assert not thread.is_alive()
    assert "error" not in outcome, outcome.get("error")
    reached = outcome["result"]
    assert 0 < reached < 90000 and reached == x.position
    assert not x.moving
    assert "Stop 0" in after(sim.lines(), step_line(90000, SLOW))


def test_waits_on_two_axes_in_two_threads(ctl):
    x, y = ctl.axis("X"), ctl.axis("Y")
    x.profile = y.profile = FAST
    moves = ((x, 4000), (y, -3000))
    runs = [in_thread(lambda axis=axis, n=n: axis.move_by(n)) for axis, n in moves]
    for thread, _ in runs:
        thread.join(BOUND)
    assert [outcome.get("result") for _, outcome in runs] == [4000, -3000]
    assert (x.position, y.position) == (4000, -3000)
