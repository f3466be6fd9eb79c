"""Each call's main path against a real k450sim: identity, profile, moves that wait and
moves that do not, origin return, status, position, raw lines."""

import k450
from conftest import FAST, SLOW, after, step_line, wait_for


def test_identity_and_the_default_profile(ctl):
    assert ctl.identity == "VELTRA,K450,SIM,1.0"
    assert ctl.axis("x").profile == k450.Profile(initial=100, rate=10, speed=1000)
    assert k450.Profile() == k450.Profile(initial=100, rate=10, speed=1000)


def test_a_waited_move_gives_the_position_reached_in_the_panel_s_line(ctl, sim):
    x = ctl.axis("X")
    x.profile = k450.Profile(initial=500, rate=20, speed=30000)
    assert x.profile == k450.Profile(initial=500, rate=20, speed=30000)
    assert x.move_by(1000) == 1000
    assert x.position == 1000
    assert not x.moving
    assert step_line(1000, k450.Profile(initial=500, rate=20, speed=30000)) in sim.lines()
    assert x.move_by(-1500) == -500
    assert step_line(-1500, k450.Profile(initial=500, rate=20, speed=30000)) in sim.lines()


def test_the_default_profile_s_move_as_the_panel_sends_it(ctl, sim):
    assert ctl.axis(1).move_by(50) == 50
    assert "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 50:Go CW" in sim.lines()


def test_move_to_moves_by_the_difference_from_the_position_read(simulator):
    simulator("--position", "2:700")
    with k450.open() as ctl:
        y = ctl.axis("y")
        y.profile = FAST
        assert y.move_to(-300) == -300
        assert y.position == -300
        assert y.move_to(-300) == -300  # already there: nothing to move


def test_home_returns_to_the_origin_and_sets_the_count_to_0(simulator):
    sim = simulator("--position", "3:2500")
    with k450.open() as ctl:
        z = ctl.axis("Z")
        z.profile = FAST
        assert z.home(method=3) == 0
        assert z.position == 0
        assert "Axis3:Memsw0 3" in sim.lines()


def test_a_move_without_waiting_runs_until_wait_or_wait_idle(ctl):
    x = ctl.axis("X")
    x.profile = SLOW
    assert x.move_by(600, wait=False) is None  # some 3 s
    wait_for(lambda: x.moving and ctl.moving, "the move under way")
    assert x.status.moving and x.status.text == "Moving"
    assert x.wait() == 600
    assert not x.moving and not ctl.moving
    x.profile = FAST
    x.move_by(-600, wait=False)
    ctl.axis("Y").move_by(200, wait=False)
    ctl.wait_idle()
    assert (x.position, ctl.axis("Y").position) == (0, 200)


def test_status_of_a_stopped_axis_and_of_one_on_a_limit(simulator):
    simulator("--state", "2:ccw-limit", "--state", "3:unselectable", "--state", "4:disconnected")
    with k450.open() as ctl:
        cases = [
            ("X", "Stop", {"selectable"}),
            ("Y", "The CCW limit has been detected.", {"selectable", "ccw_limit"}),
            ("Z", "Axis selection is impossible", set()),
            ("U", "The stage has not been connected.", {"selectable", "disconnected"}),
        ]
        names = ["selectable", "moving", "origin_return", "cw_limit", "ccw_limit",
                 "cw_soft_limit", "ccw_soft_limit", "disconnected"]
        for axis, text, flags in cases:
            status = ctl.axis(axis).status
            assert status.text == text, axis
            assert {name for name in names if getattr(status, name)} == flags, axis


def test_position_preset_and_raw_lines(ctl, sim):
    x = ctl.axis("X")
    x.position = -1234
    assert x.position == -1234
    assert "Axis1:Position -1234" in sim.lines()
    assert ctl.query("Axis1:Position?") == "-1234"
    ctl.send("Axis2:Position 55")
    assert ctl.axis("Y").position == 55


def test_stop_stops_every_axis(ctl, sim):
    x, y = ctl.axis("X"), ctl.axis("Y")
    x.profile = y.profile = SLOW
    x.move_by(5000, wait=False)
    y.move_by(-5000, wait=False)
    wait_for(lambda: x.position > 0 and y.position < 0, "both moves under way")
    ctl.stop()
    assert not ctl.moving  # an exchange behind the stop command: it has been acted on
    assert "Stop 0" in after(sim.lines(), step_line(-5000, SLOW, axis=2))
    assert 0 < x.position < 5000 and -5000 < y.position < 0
