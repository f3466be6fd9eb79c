"""The raster scan in examples/: with --simulate it starts its own k450sim, scans the grid
back and forth and writes a CSV row for each point."""

import csv
import os
import subprocess
import sys

from conftest import BOUND, SIMULATOR

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "raster_scan.py")


def test_the_raster_scan_writes_each_point_of_the_grid(tmp_path):
    table = tmp_path / "scan.csv"
    done = subprocess.run(
        [sys.executable, EXAMPLE, "--simulate", "--simulator", SIMULATOR, "--points", "3x2",
         "--step", "150", "--initial", "1000", "--speed", "30000", "--csv", str(table)],
        capture_output=True, text=True, timeout=BOUND,
    )
    assert done.returncode == 0, done.stderr
    with open(table, newline="") as file:
        rows = list(csv.reader(file))
    assert rows[0] == ["x", "y", "value"]
    assert [(int(x), int(y)) for x, y, _ in rows[1:]] == [
        (0, 0), (150, 0), (300, 0), (300, 150), (150, 150), (0, 150)
    ]
    assert all(-1 <= float(value) <= 1 for _, _, value in rows[1:])
