"""run() and Sink: a Python sink sees the calls of --format events; what it raises leaves run()."""

import traceback
import unittest

import qvreport
from support import DEMO, EventRecorder, as_json, cli_json_lines, generated_report


class SinkTest(unittest.TestCase):
    def test_a_sink_sees_the_calls_of_format_events(self):
        for report in (DEMO, generated_report("3M")):
            with self.subTest(report=report):
                sink = EventRecorder()
                qvreport.run(report, sink)
                self.assertEqual(cli_json_lines("--format", "events", report),
                                 as_json(sink.events))
                self.assertEqual(list(qvreport.paths(report)), sink.records)

    def test_message_types_and_classified_paths_arrive_as_objects(self):
        sink = EventRecorder()
        qvreport.run(DEMO, sink)
        types = {e["type"] for e in sink.events if e["call"] == "AddMessageIndex"}
        self.assertTrue(types)
        self.assertTrue(all(isinstance(t, qvreport.MessageType) for t in types))
        self.assertTrue(sink.classified)
        for path in sink.classified:
            # The listing as far as it had been written: the record of the path that follows.
            record = next(r for r in sink.records if r.ordinal == path.record.ordinal)
            self.assertEqual((record.source, record.destination),
                             (path.record.source, path.record.destination))
            self.assertIsNone(path.record.classification)

    def test_a_link_goes_to_add_text_unless_add_link_is_overridden(self):
        class Text(qvreport.Sink):
            def __init__(self):
                self.pieces = []

            def add_text(self, text):
                self.pieces.append(text)

        sink = Text()
        qvreport.run(DEMO, sink)
        self.assertEqual(qvreport.format(DEMO), "".join(sink.pieces))

    def test_only_a_sink_is_taken(self):
        with self.assertRaises(TypeError):
            qvreport.run(DEMO, object())


class SinkExceptionTest(unittest.TestCase):
    def test_an_exception_stops_the_formatting_and_leaves_run_unchanged(self):
        class Failing(qvreport.Sink):
            def __init__(self, error, method):
                self.error, self.method, self.calls = error, method, []

            def add_text(self, text):
                self.calls.append("add_text")
                if self.method == "add_text" and len(self.calls) == 5:
                    raise self.error

            def add_path_record(self, record):
                self.calls.append("add_path_record")
                if self.method == "add_path_record":
                    raise self.error

        for error, method in ((ValueError("bad piece"), "add_text"),
                              (KeyboardInterrupt(), "add_text"),
                              (LookupError("bad record"), "add_path_record")):
            with self.subTest(error=error, method=method):
                sink = Failing(error, method)
                try:
                    qvreport.run(DEMO, sink)
                except BaseException as caught:  # KeyboardInterrupt included
                    raised = caught
                else:
                    self.fail("run() returned")
                self.assertIs(error, raised)
                # Its traceback still ends in the sink's method.
                frames = traceback.extract_tb(raised.__traceback__)
                self.assertEqual(method, frames[-1].name)
                # The call that raised was the last one.
                self.assertEqual(method, sink.calls[-1])
        # Nothing is left behind: the next run formats in full.
        sink = EventRecorder()
        qvreport.run(DEMO, sink)
        self.assertEqual(cli_json_lines("--format", "events", DEMO), as_json(sink.events))

    def test_no_call_follows_the_one_that_raised(self):
        class Once(qvreport.Sink):
            calls = 0

            def add_index(self, text, flag):
                self.calls += 1
                raise RuntimeError("first index entry")

        sink = Once()
        with self.assertRaises(RuntimeError):
            qvreport.run(generated_report("3M"), sink)
        self.assertEqual(1, sink.calls)


if __name__ == "__main__":
    unittest.main()
