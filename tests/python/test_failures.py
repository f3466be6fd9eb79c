"""Each failure of opening and talking as its own exception, with a message that says what
failed and what to do: no controller, not a K4, in use, no reply, a wait's timeout."""

import math
import os
import signal
import subprocess

import pytest

import k450
from conftest import BOUND, SLOW, after, read_line, run_script, step_line, wait_for


def test_no_controller_is_controllernotfound(root):
    with pytest.raises(k450.ControllerNotFound) as raised:
        k450.open()
    assert "opening the controller" in str(raised.value)
    assert "connected" in str(raised.value)


def test_a_controller_of_another_series_is_notk450(simulator):
    simulator("--idn", "ACME,X9,1.0")
    with pytest.raises(k450.NotK450) as raised:
        k450.open()
    assert "ACME,X9,1.0" in str(raised.value)


def test_an_open_controller_is_in_use_for_a_second_open_until_closed(sim):
    with k450.open():
        with pytest.raises(k450.InUse) as raised:
            k450.open()
        assert "close the program that holds the controller" in str(raised.value)
    with k450.open() as ctl:
        assert ctl.identity.startswith("VELTRA,K4")


def test_a_controller_held_by_another_script_is_in_use_until_it_ends(sim):
    holder = run_script(
        "import sys, k450\n"
        "with k450.open():\n"
        "    print('open', flush=True)\n"
        "    sys.stdin.read()\n",
        wait=False,
    )
    try:
        assert read_line(holder) == "open"
        with pytest.raises(k450.InUse):
            k450.open()
    finally:
        holder.kill()
        holder.wait(BOUND)
    # The system gave the claim up with the process.
    with k450.open() as ctl:
        assert ctl.identity


def test_a_running_panel_holds_the_controller(sim):
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    panel = subprocess.Popen([os.environ["PANEL"]], env=environment,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # The panel claims the controller before it asks for the identity.
        wait_for(lambda: "*IDN?" in sim.lines(), "the panel's identity query")
        with pytest.raises(k450.InUse):
            k450.open()
    finally:
        panel.send_signal(signal.SIGTERM)
        try:
            panel.wait(BOUND)
        except subprocess.TimeoutExpired:
            panel.kill()
            panel.wait()


def test_a_silent_controller_is_noreply_naming_the_line(simulator):
    simulator("--fault", "silent,on=position")
    with k450.open() as ctl:
        with pytest.raises(k450.NoReply) as raised:
            ctl.axis("X").position
    message = str(raised.value)
    assert "X: reading the position" in message and "Axis1:Position?" in message
    assert "power" in message


@pytest.mark.parametrize(
    "how",
    ["the move's own bound", "the wait's bound"],
)
def test_a_wait_that_times_out_stops_the_axis(sim, how):
    with k450.open() as ctl:
        x = ctl.axis("X")
        x.profile = SLOW
        with pytest.raises(k450.MotionTimeout) as raised:
            if how == "the move's own bound":
                x.move_by(90000, timeout=0.5)
            else:
                x.move_by(90000, wait=False)
                x.wait(timeout=0.5)
        assert "timed out" in str(raised.value) and "timeout=" in str(raised.value)
        assert not x.moving
        stopped = x.position
        assert 0 < stopped < 90000
        assert x.position == stopped
    assert "Stop 0" in after(sim.lines(), step_line(90000, SLOW))


def test_a_closed_controller_says_so(sim):
    ctl = k450.open()
    x = ctl.axis("X")
    ctl.close()
    ctl.close()  # once is enough; again does nothing
    assert ctl.closed
    with pytest.raises(k450.NotOpen) as raised:
        x.position
    assert "k450.open()" in str(raised.value)
    with pytest.raises(k450.NotOpen):
        ctl.stop()


def test_timeouts_none_and_infinite(sim):
    with k450.open() as ctl:
        x = ctl.axis("X")
        x.profile = SLOW
        assert x.move_by(20, timeout=math.inf) == 20
        assert x.move_by(-20, timeout=None) == 0
