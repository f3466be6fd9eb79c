"""What the Python package's tests share: a private device registry root per test, real
k450sim processes with their logs, waits for a condition with a generous bound, and child
Python processes that run a script against the package."""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pytest

import k450

BOUND = 60.0  # seconds: what any awaited condition gets on a loaded machine
SIMULATOR = os.environ["K450SIM"]
# Fast moves, so that a test waits for little.
FAST = k450.Profile(initial=1000, rate=10, speed=50000)
# Slow moves, which are still under way when a test acts on them.
SLOW = k450.Profile(initial=100, rate=10, speed=200)


def wait_for(condition, what, bound=BOUND):
    """Polls `condition` until it gives a true value, which it returns; fails past `bound`."""
    deadline = time.monotonic() + bound
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            pytest.fail(f"not within {bound:g} s: {what}")
        time.sleep(0.01)


class Simulator:
    """A real k450sim on the test's root, with its log."""

    def __init__(self, root, args):
        self.log_path = os.path.join(root, f"k450sim-{len(os.listdir(root))}.log")
        environment = dict(os.environ)
        # The interpreter's leak setting is not the simulator's.
        environment.pop("ASAN_OPTIONS", None)
        self.process = subprocess.Popen(
            [SIMULATOR, "--log", self.log_path, *args],
            stdout=subprocess.PIPE,
            bufsize=0,  # unbuffered: select() sees what has not been read
            env=environment,
        )
        self.device = self._ready_line()

    def _ready_line(self):
        deadline = time.monotonic() + BOUND
        line = b""
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                self.stop()
                pytest.fail("k450sim printed no ready line")
            byte = self.process.stdout.read(1)
            if not byte:
                pytest.fail(f"k450sim ended before it was ready ({self.process.wait()})")
            line += byte
        return line.decode().strip()

    def lines(self):
        """The lines received so far, in order (the log's "<" entries)."""
        try:
            with open(self.log_path, encoding="latin-1") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        return [m.group(1) for m in re.finditer(r"^\S+ < (.*)$", text, re.MULTILINE)]

    def log(self):
        with open(self.log_path, encoding="latin-1") as log:
            return log.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(BOUND)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()


def after(lines, first):
    """The lines after the last `first`, which must be among them."""
    assert first in lines, f"{first!r} not received: {lines[-20:]}"
    index = len(lines) - 1 - lines[::-1].index(first)
    return lines[index + 1 :]


def received_after(sim, first):
    """The lines received after the last `first`; empty while `first` has not come (for a
    wait: a line without a reply may be logged a little after it was sent)."""
    lines = sim.lines()
    return after(lines, first) if first in lines else []


def step_line(pulses, profile=k450.Profile(), axis=1):
    """The step move's line, as the panel sends it."""
    direction = "CW" if pulses > 0 else "CCW"
    return (
        f"Axis{axis}:Unit 0:Selsp 0:LSpeed0 {profile.initial}:Rate0 {profile.rate}:"
        f"FSpeed0 {profile.speed}:Pulse {abs(pulses)}:Go {direction}"
    )


@pytest.fixture
def root(monkeypatch):
    """A fresh device registry root of the test's own (short, for the sockets' paths)."""
    path = tempfile.mkdtemp(prefix="k450py-")
    monkeypatch.setenv("STGLINK_DEVICE_ROOT", path)
    yield path
    shutil.rmtree(path, ignore_errors=True)


@pytest.fixture
def simulator(root):
    """Starts a k450sim with the options given; each is stopped when the test ends."""
    started = []

    def start(*args):
        sim = Simulator(root, args)
        started.append(sim)
        return sim

    yield start
    for sim in started:
        sim.stop()


@pytest.fixture
def sim(simulator):
    return simulator()


@pytest.fixture
def ctl(sim):
    with k450.open() as controller:
        yield controller


def run_script(script, *args, env=None, wait=True):
    """Runs `script` in a child Python with the package on its path; with `wait`, its
    completed process, else the running one (its input and output pipes)."""
    command = [sys.executable, "-c", script, *args]
    environment = dict(os.environ if env is None else env)
    if wait:
        return subprocess.run(
            command, env=environment, capture_output=True, text=True, timeout=BOUND
        )
    return subprocess.Popen(
        command,
        env=environment,
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )


def read_line(process, bound=BOUND):
    """The next line a child prints, waited for with a bound."""
    ready = select.select([process.stdout], [], [], bound)[0]
    if not ready:
        pytest.fail("the child printed nothing")
    return process.stdout.readline().strip()
