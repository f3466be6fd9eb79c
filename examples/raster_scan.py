#!/usr/bin/env python3
"""A raster scan over two axes with the k450 package.

At each point of a grid the first axis (X) and the second (Y) move there, waiting until
they have stopped; then `measure` (a stand-in: put your instrument's reading there) is
called, and a CSV row of the two positions and the measurement is written. Rows go back
and forth (a serpentine), so the first axis never runs back empty.

    python3 examples/raster_scan.py --simulate --points 5x3 --step 200 --csv scan.csv

--simulate starts a simulated controller (k450sim) of its own for the scan. Ctrl+C stops
the axes (the package sends the stop command) and ends the scan; the rows written so far
stay in the file.
"""

import argparse
import contextlib
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile

import k450


def measure(x, y):
    """Stands in for the measurement at (x, y): replace it by your instrument's reading."""
    return round(math.cos(x / 500.0) * math.cos(y / 700.0), 6)


def points(columns, rows, step):
    """The grid's points, row by row, every other row backwards."""
    for row in range(rows):
        order = range(columns) if row % 2 == 0 else range(columns - 1, -1, -1)
        for column in order:
            yield column * step, row * step


def scan(ctl, arguments, writer):
    first = ctl.axis(arguments.axes[0], pulses_per_unit=arguments.pulses_per_unit)
    second = ctl.axis(arguments.axes[1], pulses_per_unit=arguments.pulses_per_unit)
    profile = k450.Profile(initial=arguments.initial, rate=arguments.rate, speed=arguments.speed)
    first.profile = second.profile = profile
    origin = (first.position, second.position)
    writer.writerow([first.name.lower(), second.name.lower(), "value"])
    for dx, dy in points(arguments.columns, arguments.rows, arguments.step):
        if second.position != origin[1] + dy:
            second.move_to(origin[1] + dy)
        x = first.move_to(origin[0] + dx)
        y = second.position
        writer.writerow([x, y, measure(x, y)])


def find_simulator():
    """k450sim on the PATH, or in the build tree beside the package's folder."""
    found = shutil.which("k450sim")
    if found:
        return found
    package = os.path.dirname(os.path.abspath(k450.__file__))
    beside = os.path.normpath(os.path.join(package, "..", "..", "bin", "k450sim"))
    return beside if os.path.exists(beside) else None


@contextlib.contextmanager
def simulated_controller(program):
    """A k450sim of this scan's own, on a device registry root of its own."""
    root = tempfile.mkdtemp(prefix="k450-scan-")
    os.environ["STGLINK_DEVICE_ROOT"] = root
    simulator = subprocess.Popen([program], stdout=subprocess.PIPE)
    try:
        if not simulator.stdout.readline():  # its ready line: the device is published
            raise SystemExit(f"raster_scan: {program} did not start (status {simulator.wait()})")
        yield
    finally:
        simulator.terminate()
        simulator.wait()
        shutil.rmtree(root, ignore_errors=True)


def grid(text):
    columns, _, rows = text.lower().partition("x")
    try:
        return int(columns), int(rows)
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r}: give COLUMNSxROWS, for example 5x3") from None


def options(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--points", type=grid, default=(5, 3), metavar="COLUMNSxROWS",
                        help="the grid (default 5x3)")
    parser.add_argument("--step", type=float, default=200,
                        help="the distance between points (default 200)")
    parser.add_argument("--pulses-per-unit", type=float, default=None,
                        help="positions and --step in units of this many pulses (default: pulses)")
    parser.add_argument("--axes", default="XY", help="the two axes (default XY)")
    parser.add_argument("--initial", type=int, default=100, help="initial speed (default 100)")
    parser.add_argument("--rate", type=int, default=10, help="acceleration rate (default 10)")
    parser.add_argument("--speed", type=int, default=1000, help="driving speed (default 1000)")
    parser.add_argument("--csv", default="-", help="the file to write (default: standard output)")
    parser.add_argument("--simulate", action="store_true",
                        help="start a simulated controller (k450sim) for the scan")
    parser.add_argument("--simulator", default=None, help="the k450sim to start (default: found)")
    arguments = parser.parse_args(argv)
    arguments.columns, arguments.rows = arguments.points
    if len(arguments.axes) != 2:
        parser.error("--axes takes two axes, for example XY")
    if arguments.pulses_per_unit is None and arguments.step != int(arguments.step):
        parser.error("--step is a whole number of pulses without --pulses-per-unit")
    if arguments.pulses_per_unit is None:
        arguments.step = int(arguments.step)
    return parser, arguments


def main(argv=None):
    parser, arguments = options(argv)
    simulation = contextlib.nullcontext()
    if arguments.simulate:
        program = arguments.simulator or find_simulator()
        if not program:
            parser.error("no k450sim found: give --simulator PATH")
        simulation = simulated_controller(program)
    output = sys.stdout if arguments.csv == "-" else open(arguments.csv, "w", newline="")
    try:
        with simulation, k450.open() as ctl:
            scan(ctl, arguments, csv.writer(output))
    except k450.Error as error:
        raise SystemExit(f"raster_scan: {error}") from None
    except KeyboardInterrupt:
        print("raster_scan: interrupted; the axes have been stopped", file=sys.stderr)
        raise SystemExit(130) from None
    finally:
        if output is not sys.stdout:
            output.close()


if __name__ == "__main__":
    main()
