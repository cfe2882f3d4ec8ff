"""paths(), constraints() and summary(): the records of --format paths and --format summary."""

import json
import math
import unittest

import qvreport
from support import DEMO, as_json, cli, cli_json_lines, generated_report, variant_of_demo

# The example with a requirement of inf, a slack of -inf and a clock uncertainty of nan.
NON_FINITE = (("<olDelConst>4.0</olDelConst>", "<olDelConst>inf</olDelConst>"),
              ("<olSlack>-0.318</olSlack>", "<olSlack>-inf</olSlack>"),
              ("<olClkUncert>0.05</olClkUncert>", "<olClkUncert>nan</olClkUncert>"))


class PathsTest(unittest.TestCase):
    def assert_records_equal_cli(self, report):
        expected = cli_json_lines("--format", "paths", report)
        records = list(qvreport.paths(report))
        self.assertEqual(len(expected), len(records))
        for line, record in zip(expected, records):
            self.assertEqual(list(line), list(vars(record)))
            self.assertEqual(line, as_json(record))

    def test_records_equal_format_paths(self):
        for report in (DEMO, generated_report("3M")):
            with self.subTest(report=report):
                self.assert_records_equal_cli(report)

    def test_non_finite_numbers_are_float_nan_and_inf(self):
        report = variant_of_demo("non-finite.xml", *NON_FINITE)
        self.assert_records_equal_cli(report)
        first = next(iter(qvreport.paths(report)))
        self.assertEqual(float("-inf"), first.value)
        self.assertEqual(float("inf"), first.requirement)
        self.assertTrue(math.isnan(first.clock_uncertainty))

    def test_records_are_plain_attributes(self):
        records = list(qvreport.paths(DEMO))
        first = records[0]
        self.assertIs(vars(first), first.__dict__)
        self.assertEqual(vars(first), first._asdict())
        self.assertIsNot(vars(first), first._asdict())
        self.assertEqual(1, first.ordinal)
        self.assertIsInstance(first.failing, bool)
        self.assertIsInstance(first.levels, int)
        classified = [record for record in records if record.classified]
        self.assertTrue(classified)
        self.assertIsInstance(classified[0].classification, qvreport.PathData)
        self.assertIsNone(next(r for r in records if not r.classified).classification)
        self.assertEqual(records, list(qvreport.paths(DEMO)))


class ConstraintsTest(unittest.TestCase):
    def test_records_equal_the_constraints_of_format_summary(self):
        for report in (DEMO, generated_report("3M")):
            with self.subTest(report=report):
                expected = json.loads(cli("--format", "summary", report))["constraints"]
                records = list(qvreport.constraints(report))
                self.assertEqual(expected, [as_json(record) for record in records])
                self.assertEqual([list(c) for c in expected], [list(vars(r)) for r in records])


class SummaryTest(unittest.TestCase):
    def test_document_equals_format_summary(self):
        cases = [(DEMO, 10), (generated_report("3M"), 10), (generated_report("3M"), 3),
                 (variant_of_demo("non-finite.xml", *NON_FINITE), 10)]
        for report, top in cases:
            with self.subTest(report=report, top=top):
                expected = json.loads(cli("--format", "summary", "--top", str(top), report))
                self.assertEqual(expected, as_json(qvreport.summary(report, top=top)))

    def test_a_negative_top_is_refused(self):
        with self.assertRaises(ValueError):
            qvreport.summary(DEMO, top=-1)


if __name__ == "__main__":
    unittest.main()
