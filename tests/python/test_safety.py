"""The stop command that no Ctrl+C or exception skips: SIGINT to a script in the middle of a
waited move, KeyboardInterrupt in a wait, a controller's block left by an exception, a jog's
block however it ends; and a normal end that leaves a move without waiting running."""

import signal
import threading

import pytest

import k450
from conftest import (
    BOUND,
    SLOW,
    after,
    read_line,
    received_after,
    run_script,
    step_line,
    wait_for,
)

MOVE = step_line(90000, SLOW)


def polls_after_move(sim):
    """Whether the wait for the move is under way: its polls follow the move's line."""
    return received_after(sim, MOVE).count("Axis1:SB1?") >= 3


def stop_after_move(sim):
    """Waits for the stop command after the move's line (sent on a connection now closed,
    so it may be logged a little later)."""
    wait_for(lambda: "Stop 0" in received_after(sim, MOVE), "the stop command after the move")


def assert_stopped_short(sim):
    """The stop command came after the move's line, and the axis stands short of its end."""
    stop_after_move(sim)
    with k450.open() as ctl:
        x = ctl.axis("X")
        assert not x.moving
        stopped = x.position
        assert 0 <= stopped < 90000
        assert x.status.text == "Stop"
        assert x.position == stopped


SCRIPTS = {
    # the form: in the controller's block
    "in a with block": "import k450\n"
    "with k450.open() as ctl:\n"
    "    x = ctl.axis('X')\n"
    "    x.profile = k450.Profile(initial=100, rate=10, speed=200)\n"
    "    print('moving', flush=True)\n"
    "    x.move_by(90000)\n"
    "    print('reached', flush=True)\n",
    # the wait's own stop, with no block to send one
    "without a block": "import k450\n"
    "x = k450.open().axis('X')\n"
    "x.profile = k450.Profile(initial=100, rate=10, speed=200)\n"
    "print('moving', flush=True)\n"
    "x.move_by(90000)\n"
    "print('reached', flush=True)\n",
}


@pytest.mark.parametrize("form", SCRIPTS)
def test_sigint_to_a_script_in_the_middle_of_move_by_stops_the_axis(sim, form):
    script = run_script(SCRIPTS[form], wait=False)
    try:
        assert read_line(script) == "moving"
        wait_for(lambda: polls_after_move(sim), "the script's wait under way")
        script.send_signal(signal.SIGINT)
        script.wait(BOUND)
    finally:
        if script.poll() is None:
            script.kill()
            script.wait()
    output, errors = script.communicate()
    assert script.returncode == -signal.SIGINT, errors
    assert "KeyboardInterrupt" in errors and "reached" not in output
    assert_stopped_short(sim)


def test_keyboardinterrupt_in_wait_idle_stops_every_axis(ctl, sim):
    x = ctl.axis("X")
    x.profile = SLOW
    x.move_by(90000, wait=False)

    def interrupt():
        wait_for(
            lambda: received_after(sim, MOVE).count("MotionAll?") >= 3, "wait_idle's polls"
        )
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    interrupter = threading.Thread(target=interrupt)
    interrupter.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            ctl.wait_idle(timeout=BOUND)  # bounded, should the interrupt not come
    finally:
        interrupter.join()
    assert not ctl.moving
    assert "Stop 0" in after(sim.lines(), MOVE)


BLOCK_ENDS = [
    # what ends the controller's block, whether the stop command goes out
    (RuntimeError("a measurement failed"), True),
    (KeyboardInterrupt(), True),
    (SystemExit(3), True),
    (SystemExit(0), False),  # sys.exit(): the script ends as it means to
]


@pytest.mark.parametrize("error, stops", BLOCK_ENDS, ids=lambda v: repr(v))
def test_a_controller_block_left_by_an_exception_stops_what_it_started(sim, error, stops):
    with pytest.raises(type(error)):
        with k450.open() as ctl:
            x = ctl.axis("X")
            x.profile = SLOW
            x.move_by(90000, wait=False)
            raise error
    if stops:
        stop_after_move(sim)
    with k450.open() as ctl:
        assert ctl.axis("X").moving != stops
    assert ("Stop 0" in after(sim.lines(), MOVE)) == stops


def test_a_controller_block_that_started_nothing_sends_no_stop(sim):
    with pytest.raises(RuntimeError):
        with k450.open() as ctl:
            ctl.axis("X").position
            raise RuntimeError("before any move")
    assert "Stop 0" not in sim.lines()


JOGS = [
    ("CW", None, "GO CW"),
    ("ccw", None, "GO CCW"),
    ("CW", RuntimeError("left early"), "GO CW"),
    ("CCW", KeyboardInterrupt(), "GO CCW"),
]


@pytest.mark.parametrize("direction, error, word", JOGS, ids=lambda v: repr(v))
def test_a_jog_block_ends_with_the_stop_command_however_it_ends(ctl, sim, direction, error, word):
    x = ctl.axis("X")
    x.profile = SLOW

    def block():
        with x.jog(direction) as jog:
            assert jog.running
            wait_for(lambda: x.position != 0, "the jog under way")
            if error is not None:
                raise error

    if error is None:
        block()
    else:
        with pytest.raises(type(error)):
            block()
    assert not x.moving
    jog_line = next(line for line in sim.lines() if line.endswith(word))
    assert jog_line.startswith("Axis1:") and ":Pulse 99999999:" in jog_line
    assert "Stop 0" in after(sim.lines(), jog_line)
    stopped = x.position
    assert stopped != 0 and (stopped > 0) == (direction.upper() == "CW")


def test_a_normal_end_of_a_script_leaves_a_move_without_waiting_running(sim):
    ended = run_script(
        "import k450\n"
        "with k450.open() as ctl:\n"
        "    x = ctl.axis('X')\n"
        "    x.profile = k450.Profile(initial=100, rate=10, speed=200)\n"
        "    x.move_by(90000, wait=False)\n"
        "ctl2 = k450.open()\n"
        "ctl2.axis('Y').move_by(90000, wait=False)\n"  # closed when the script ends
    )
    assert ended.returncode == 0, ended.stderr
    assert "Stop 0" not in sim.lines()
    with k450.open() as ctl:
        assert ctl.axis("X").moving and ctl.axis("Y").moving
