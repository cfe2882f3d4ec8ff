#!/usr/bin/env python3
"""bench/run's own parts: the peak memory it reports is the program's, generated reports are
reused only while the generator and its arguments are unchanged, and sizes parse."""

import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get(
    "QV_SOURCE_DIR", os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
MIB = 1 << 20


def load_run():
    path = os.path.join(SOURCE_DIR, "bench", "run")
    loader = importlib.machinery.SourceFileLoader("bench_run", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("bench_run", loader))
    loader.exec_module(module)
    return module


run = load_run()


@unittest.skipUnless(os.access(run.TIME, os.X_OK), "GNU time is not installed")
class PeakMemoryTest(unittest.TestCase):
    def test_the_peak_is_the_programs_own_not_the_callers(self):
        # Hold far more than the small program will: a peak inherited from this process
        # would show.
        ballast = bytearray(160 * MIB)
        ballast[::4096] = b"x" * len(ballast[::4096])
        _, small, status, _ = run.run_once([sys.executable, "-S", "-c", "pass"])
        self.assertEqual(0, status)
        self.assertLess(small, 60 * MIB)

        _, large, status, _ = run.run_once(
            [sys.executable, "-S", "-c", "b = bytearray(96 << 20); b[::4096] = b'x' * len(b[::4096])"])
        self.assertEqual(0, status)
        self.assertGreater(large, 96 * MIB)
        self.assertLess(large, 150 * MIB)
        del ballast

    def test_a_failing_program_gives_its_status_and_message(self):
        seconds, _, status, message = run.run_once(
            [sys.executable, "-S", "-c", "import sys; sys.stderr.write('broken'); sys.exit(3)"])
        self.assertEqual(3, status)
        self.assertIn("broken", message)
        self.assertGreater(seconds, 0)


class CachedReportTest(unittest.TestCase):
    def test_a_report_is_made_once_and_again_when_its_arguments_change(self):
        with tempfile.TemporaryDirectory() as data:
            first = run.generated(data, "r.xml", ["64K"])
            made = os.stat(first).st_mtime_ns
            self.assertGreaterEqual(os.path.getsize(first), 64 * 1024)
            self.assertEqual(first, run.generated(data, "r.xml", ["64K"]))
            self.assertEqual(made, os.stat(first).st_mtime_ns)

            again = run.generated(data, "r.xml", ["96K"])
            self.assertGreaterEqual(os.path.getsize(again), 96 * 1024)
            self.assertEqual(["r.xml", "r.xml.key"], sorted(os.listdir(data)))

    def test_the_section_size_spans_the_one_path_report(self):
        with tempfile.TemporaryDirectory() as data:
            path = run.generated(data, "s.xml", ["--single-section-paths", "30", "0"])
            with open(path, "rb") as report:
                text = report.read()
            size = run.section_size(path)
            begin = text.index(b"<olPathRpt>")
            self.assertTrue(text[begin:begin + size].endswith(b"</olPathRpt>"))
            self.assertEqual(30, text[begin:begin + size].count(b"<olConstPath "))


class SizeTest(unittest.TestCase):
    def test_sizes(self):
        self.assertEqual(100 * MIB, run.parse_size("100M"))
        self.assertEqual(1 << 30, run.parse_size(" 1g"))
        self.assertEqual(512, run.parse_size("512"))
        for bad in ("", "M", "1.5G", "10T"):
            with self.assertRaises(Exception):
                run.parse_size(bad)


if __name__ == "__main__":
    unittest.main()
