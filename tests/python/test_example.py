"""examples/python/worst_slacks.py: its table agrees with the summary's clock pairs."""

import os
import subprocess
import sys
import unittest

import qvreport
from support import SOURCE_DIR, generated_report

SCRIPT = SOURCE_DIR / "examples" / "python" / "worst_slacks.py"


class WorstSlacksExampleTest(unittest.TestCase):
    def test_each_clock_shows_its_worst_slack_worst_first(self):
        report = generated_report("3M")
        output = subprocess.run([sys.executable, str(SCRIPT), report], check=True,
                                stdout=subprocess.PIPE, text=True, env=os.environ).stdout
        rows = [line.split() for line in output.splitlines()[1:]]
        expected = {}
        for pair in qvreport.summary(report)["clock_pairs"]:
            clock, slack = pair["destination_clock"] or "(none)", pair["worst_slack"]
            if slack is not None:
                expected[clock] = min(slack, expected.get(clock, slack))
        self.assertEqual(sorted(expected, key=expected.get), [row[0] for row in rows])
        self.assertEqual([f"{expected[row[0]]:.3f}" for row in rows], [row[3] for row in rows])


if __name__ == "__main__":
    unittest.main()
