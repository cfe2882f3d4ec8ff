#!/usr/bin/env python3
"""Prints a per-clock table of the worst slacks of a timing report.

    worst_slacks.py [--top N] REPORT.xml

One row per clock that captures a listed path (its destination clock), worst first: how many
paths with a slack were listed, how many of them fail, and the N worst slacks (default 3). The
report streams through qvreport.paths(), so a report of gigabytes takes little memory. With the
module built but not installed: PYTHONPATH=build/python examples/python/worst_slacks.py ...
"""

import argparse
import collections
import heapq
import math
import sys

import qvreport


def worst_slacks(report, top):
    """{clock: (paths, failing paths, its `top` worst slacks, worst first)}."""
    listed = collections.Counter()
    failing = collections.Counter()
    worst = collections.defaultdict(list)  # per clock, a heap whose top is the best kept
    for path in qvreport.paths(report):
        if path.measure != "slack" or path.value is None or math.isnan(path.value):
            continue
        clock = path.destination_clock
        listed[clock] += 1
        failing[clock] += path.failing
        heapq.heappush(worst[clock], -path.value)
        if len(worst[clock]) > top:
            heapq.heappop(worst[clock])
    return {clock: (listed[clock], failing[clock], sorted(-slack for slack in worst[clock]))
            for clock in listed}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("report", help="the timing report, as XML")
    parser.add_argument("--top", type=int, default=3, help="worst slacks per clock (3)")
    arguments = parser.parse_args()
    if arguments.top < 1:
        parser.error("--top needs a positive number")
    try:
        clocks = worst_slacks(arguments.report, arguments.top)
    except (OSError, qvreport.ReportError) as error:
        sys.exit(f"worst_slacks.py: {error}")

    names = {clock: clock or "(none)" for clock in clocks}
    width = max([len("clock"), *map(len, names.values())])
    print(f"{'clock':<{width}}  {'paths':>6}  {'failing':>7}  worst slacks (ns)")
    for clock in sorted(clocks, key=lambda clock: clocks[clock][2][0]):
        listed, failing, worst = clocks[clock]
        slacks = "  ".join(f"{slack:8.3f}" for slack in worst)
        print(f"{names[clock]:<{width}}  {listed:>6}  {failing:>7}  {slacks}")


if __name__ == "__main__":
    main()
