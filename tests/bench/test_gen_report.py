#!/usr/bin/env python3
"""The benchmark report generator: the same seed gives the same bytes, the size asked for is
reached, and a small report is well-formed and formats in full, every part of it."""

import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE_DIR = os.environ.get(
    "QV_SOURCE_DIR", os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
GENERATOR = os.path.join(SOURCE_DIR, "bench", "gen_report.py")
CLI = os.environ.get("QV_CLI_PATH", os.path.join(SOURCE_DIR, "build", "qv-report"))

# Something of every part the formatter prints.
HEADINGS = (
    "Design file:", "Quorvanelometer Settings:", "Derating parameters", "WARNING:Timing:",
    "INFO:Timing:", "The following clock nets use non-dedicated resources:",
    "Timing constraint: TS_", "path items analyzed", "net items analyzed",
    "Slack (setup path):", "Slack (hold path):", "Hold Violations: TS_", "Hold Violation:",
    "Slack (slowest paths):", "Slack (fastest paths):", " relative to\n",
    "Delay (setup path):", "Offset (setup paths):", "Offset (hold paths):",
    "Offset (slowest paths):", "Offset (fastest paths):", "Clock Path:", "Data Path:",
    "paths analyzed, worst delay first", "\nDelay:", "skew", "paths instantiated",
    "logic loop", "Table of Timegroups:", "Comps:", "BELs:", "Pins:", "Signals:", "Macros:",
    "Blocks:", "Data Sheet report:", "Setup/Hold to clock", "to Pad", "Clock to Setup on",
    "Pad to Pad", "Worst Case Data Window", "Largest slack:", "| Requested",
    "| Worst Case", "constraints not met.", "Timing summary:", "Constraints cover",
    "Design statistics:", "Footnotes", "Analysis completed",
)


def load_generator():
    module_spec = importlib.util.spec_from_file_location("gen_report", GENERATOR)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.directory.cleanup()

    def generate(self, name, *arguments):
        path = os.path.join(self.directory.name, name)
        subprocess.run([sys.executable, GENERATOR, *arguments, path], check=True)
        with open(path, "rb") as report:
            return path, report.read()

    def test_a_seed_gives_the_same_bytes_and_at_least_the_size_asked_for(self):
        _, first = self.generate("a.xml", "--seed", "7", "300K")
        _, again = self.generate("b.xml", "--seed", "7", "300K")
        _, other = self.generate("c.xml", "--seed", "8", "300K")
        self.assertEqual(first, again)
        self.assertNotEqual(first, other)
        self.assertGreaterEqual(len(first), 300 * 1024)
        ElementTree.fromstring(first)

    def test_a_small_report_formats_in_full(self):
        path, data = self.generate("small.xml", "--seed", "3", "400K")
        text = subprocess.run([CLI, "--no-progress", path], capture_output=True)
        self.assertEqual(0, text.returncode, text.stderr)
        self.assertEqual(b"", text.stderr)
        output = text.stdout.decode()
        missing = [heading for heading in HEADINGS if heading not in output]
        self.assertEqual([], missing)
        self.assertIsNone(re.search(r"\b(-?nan|-?inf)\b", output))
        events = subprocess.run([CLI, "--no-progress", "--format", "events", path],
                                capture_output=True)
        self.assertEqual(0, events.returncode, events.stderr)
        for call in (b'"call":"AddImprovementWizard"', b'"title":"Setup Paths"',
                     b'"title":"Hold Paths"', b'"title":"Slowest Paths"',
                     b'"title":"Fastest Paths"', b'"call":"AddMessageIndex"'):
            self.assertIn(call, events.stdout)

    def test_banners_count_the_failing_paths_and_delay_tables_add_up(self):
        _, data = self.generate("checked.xml", "--seed", "11", "300K")
        body = ElementTree.fromstring(data).find("olBody")
        head = None
        failing = {}
        tables = 0
        for element in body:
            if element.tag == "olConstHead":
                head = element
                failing[id(head)] = [head, 0, 0]
            elif element.tag == "olPathRpt" and head is not None:
                for path in element:
                    slack = path.find("olSlack")
                    if (path.get("olDataPathType") == "olDataPathMaxDelay" and slack is not None
                            and float(slack.text) < 0):
                        failing[id(head)][1] += 1
            elif element.tag == "olRacePathRpt":
                failing[id(head)][2] += len(element.findall("olRacePath"))
            for table in element.iter():
                if table.tag not in ("olDetPath", "olDataPath", "olClkPath"):
                    continue
                rows = table.findall("olPathDel")
                total = sum(-float(row.find("olDelInfo").text) if row.get("olHoldTime")
                            else float(row.find("olDelInfo").text) for row in rows)
                self.assertAlmostEqual(float(table.find("olTotDel").text), total,
                                       delta=0.0006 * len(rows))
                tables += 1
        self.assertGreater(tables, 50)
        for head, setup, hold in failing.values():
            name = head.find("olConstName").text
            if head.find("olMaxNetDel") is None:
                self.assertEqual(setup, int(head.find("olErrCntSetup").text), name)
            if head.find("olErrCntHold") is not None:
                self.assertEqual(hold, int(head.find("olErrCntHold").text), name)

    def test_one_section_holds_every_path_asked_for(self):
        _, data = self.generate("single.xml", "--single-section-paths", "40", "0")
        root = ElementTree.fromstring(data)
        reports = root.findall("./olBody/olPathRpt")
        self.assertEqual(1, len(reports))
        self.assertEqual(40, len(reports[0].findall("olConstPath")))
        self.assertEqual(1, len(root.findall("./olBody/olConstHead")))

    def test_sizes_take_binary_suffixes_and_refuse_anything_else(self):
        generator = load_generator()
        self.assertEqual(100 << 20, generator.parse_size("100M"))
        self.assertEqual(1 << 30, generator.parse_size("1g"))
        self.assertEqual(64 << 10, generator.parse_size("64K"))
        self.assertEqual(1234, generator.parse_size("1234"))
        bad = subprocess.run([sys.executable, GENERATOR, "12X",
                              os.path.join(self.directory.name, "x.xml")], capture_output=True)
        self.assertEqual(2, bad.returncode)
        self.assertFalse(os.path.exists(os.path.join(self.directory.name, "x.xml")))


if __name__ == "__main__":
    unittest.main()
