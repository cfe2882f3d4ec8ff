"""The record iterators stream from a thread of their own, and leave no thread behind."""

import threading
import time
import unittest

import qvreport
from support import EventRecorder, generated_report, task_count, truncated

# Large enough that its paths outnumber what the iterator may hold ahead of its reader.
LARGE = "8M"


class EarlyEndTest(unittest.TestCase):
    def setUp(self):
        self.report = generated_report(LARGE)
        self.threads = task_count()

    def test_breaking_out_of_the_loop_stops_the_formatting_thread(self):
        for record in qvreport.paths(self.report):
            self.assertGreater(task_count(), self.threads)
            break
        self.assertEqual(self.threads, task_count())
        self.assertEqual(1, record.ordinal)

    def test_the_formatting_waits_for_the_reader(self):
        records = qvreport.paths(self.report)
        next(records)
        time.sleep(0.5)  # ample time to format the whole report, were nothing bounding it
        self.assertGreater(task_count(), self.threads)
        self.assertEqual(sum(1 for _ in records) + 1, len(list(qvreport.paths(self.report))))
        self.assertEqual(self.threads, task_count())

    def test_close_and_with_end_the_iterator(self):
        records = qvreport.paths(self.report)
        next(records)
        records.close()
        self.assertEqual(self.threads, task_count())
        self.assertEqual([], list(records))
        records.close()
        with qvreport.constraints(self.report) as constraints:
            next(constraints)
        self.assertEqual(self.threads, task_count())
        self.assertEqual([], list(constraints))

    def test_records_before_a_failure_come_first_then_report_error(self):
        report = truncated(self.report, 0.5)
        records = []
        with self.assertRaises(qvreport.ReportError) as caught:
            for record in qvreport.paths(report):
                records.append(record)
        self.assertIn(report, str(caught.exception))
        self.assertGreater(len(records), 100)
        self.assertEqual(list(range(1, len(records) + 1)), [r.ordinal for r in records])
        self.assertEqual(self.threads, task_count())


class ThreadsTest(unittest.TestCase):
    def test_two_reports_formatted_from_two_python_threads_at_once(self):
        reports = (generated_report(LARGE), generated_report("4M", seed=2))

        def everything(report):
            sink = EventRecorder()
            qvreport.run(report, sink)
            return (qvreport.format(report), list(qvreport.paths(report)),
                    qvreport.summary(report), len(sink.events))

        expected = [everything(report) for report in reports]
        results = [None, None]
        start = threading.Barrier(2)

        def work(i):
            start.wait()
            results[i] = everything(reports[i])

        threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(expected[0], results[0])
        self.assertEqual(expected[1], results[1])


if __name__ == "__main__":
    unittest.main()
