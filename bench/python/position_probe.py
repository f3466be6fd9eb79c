"""The Python side of bench_k450_python: reads commands on standard input, one a line, and
answers each on standard output. "open" opens the controller, "time" reads axis X's
position through the k450 package once and answers the nanoseconds that took, "close"
closes the controller."""

import sys
import time

import k450


def main():
    controller = axis = None
    for line in sys.stdin:
        command = line.strip()
        if command == "open":
            controller = k450.open()
            axis = controller.axis("X")
            answer = "ok"
        elif command == "time":
            start = time.perf_counter_ns()
            axis.position
            answer = str(time.perf_counter_ns() - start)
        elif command == "close":
            controller.close()
            answer = "ok"
        else:
            answer = f"unknown command {command!r}"
        print(answer, flush=True)


if __name__ == "__main__":
    main()
