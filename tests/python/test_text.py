"""format() and format_to(): the plain report, as qv-report writes it."""

import io
import pathlib
import unittest

import qvreport
from support import DEMO, GOLDEN, cli, generated_report, truncated


class BlockRecorder:
    """A file-like object that keeps each block written."""

    def __init__(self):
        self.blocks = []

    def write(self, block):
        self.blocks.append(block)
        return len(block)


class FormatTest(unittest.TestCase):
    def test_text_equals_qv_report_byte_for_byte(self):
        self.assertEqual(GOLDEN.read_bytes(), qvreport.format(DEMO).encode())
        report = generated_report("3M")
        self.assertEqual(cli(report), qvreport.format(report).encode("utf-8", "surrogateescape"))

    def test_switches_leave_out_what_the_command_line_options_do(self):
        text = qvreport.format(DEMO, hide_physical_resources=True, hide_location_column=True,
                               hide_statistics=True)
        self.assertEqual(cli("--hide-physical-resources", "--hide-location-column",
                             "--hide-statistics", DEMO), text.encode())
        self.assertNotEqual(GOLDEN.read_text(), text)

    def test_any_path_like_names_the_report(self):
        golden = GOLDEN.read_text()
        self.assertEqual(golden, qvreport.format(pathlib.Path(DEMO)))
        self.assertEqual(golden, qvreport.format(DEMO.encode()))
        with self.assertRaises(TypeError):
            qvreport.format(42)


class FormatToTest(unittest.TestCase):
    def test_text_goes_to_write_in_blocks_as_it_is_formatted(self):
        report = generated_report("3M")
        recorder = BlockRecorder()
        qvreport.format_to(report, recorder)
        self.assertGreater(len(recorder.blocks), 10)
        self.assertLess(max(map(len, recorder.blocks)), 1 << 20)
        self.assertTrue(all(isinstance(block, str) for block in recorder.blocks))
        self.assertEqual(qvreport.format(report), "".join(recorder.blocks))

    def test_a_binary_file_receives_the_bytes(self):
        out = io.BytesIO()
        qvreport.format_to(DEMO, out)
        self.assertEqual(GOLDEN.read_bytes(), out.getvalue())
        text = io.StringIO()
        qvreport.format_to(DEMO, text)
        self.assertEqual(GOLDEN.read_text(), text.getvalue())

    def test_what_was_formatted_before_a_failure_is_written_as_by_qv_report(self):
        report = truncated(generated_report("3M"), 0.5)
        out = io.BytesIO()
        with self.assertRaises(qvreport.ReportError):
            qvreport.format_to(report, out)
        self.assertGreater(len(out.getvalue()), 100000)
        self.assertEqual(cli(report, check=False), out.getvalue())

    def test_an_exception_from_write_stops_the_formatting_and_leaves_unchanged(self):
        error = OSError(28, "No space left on device")

        class Full:
            writes = 0

            def write(self, block):
                self.writes += 1
                raise error

        # The example's text is one block, written once the report has been read.
        for report in (generated_report("3M"), DEMO):
            with self.subTest(report=report):
                out = Full()
                with self.assertRaises(OSError) as caught:
                    qvreport.format_to(report, out)
                self.assertIs(error, caught.exception)
                self.assertEqual(1, out.writes)

    def test_an_object_without_write_is_refused(self):
        with self.assertRaises(TypeError):
            qvreport.format_to(DEMO, object())


if __name__ == "__main__":
    unittest.main()
