"""Reports that cannot be read: OSError before anything is formatted, ReportError after."""

import os
import unittest

import qvreport
from support import DEMO, SCRATCH, generated_report, task_count, truncated



def format_to_null(path):
    with open(os.devnull, "w") as null:
        qvreport.format_to(path, null)


EVERY_ENTRY = {
    "format": qvreport.format,
    "format_to": format_to_null,
    "run": lambda path: qvreport.run(path, qvreport.Sink()),
    "paths": lambda path: list(qvreport.paths(path)),
    "constraints": lambda path: list(qvreport.constraints(path)),
    "summary": qvreport.summary,
}


class ErrorTest(unittest.TestCase):
    def test_a_file_that_cannot_be_opened_raises_the_oserror_of_its_cause(self):
        missing = str(SCRATCH / "missing.xml")
        for name, entry in EVERY_ENTRY.items():
            with self.subTest(entry=name):
                with self.assertRaises(FileNotFoundError) as caught:
                    entry(missing)
                self.assertEqual(missing, caught.exception.filename)
                with self.assertRaises(IsADirectoryError):
                    entry(str(SCRATCH))

    def test_a_report_that_cannot_be_parsed_raises_report_error_with_the_message(self):
        threads = task_count()
        broken = SCRATCH / "broken.xml"
        broken.write_bytes(b"<olReport><olHead></olReport>")
        empty = SCRATCH / "empty.xml"
        empty.write_bytes(b"")
        cut = truncated(generated_report("3M"), 0.3)
        for report in (str(broken), str(empty), cut):
            for name, entry in EVERY_ENTRY.items():
                with self.subTest(report=report, entry=name):
                    with self.assertRaises(qvreport.ReportError) as caught:
                        entry(report)
                    self.assertIn(report, str(caught.exception))
        self.assertEqual(threads, task_count())

    def test_report_error_is_an_exception_of_the_package(self):
        self.assertTrue(issubclass(qvreport.ReportError, Exception))
        self.assertEqual("qvreport", qvreport.ReportError.__module__)
        qvreport.format(DEMO)  # and the example is fine


if __name__ == "__main__":
    unittest.main()
