"""What the module's tests share: the example report, generated reports, qv-report's outputs,
and the conversion of the module's values to what qv-report's JSON reads back as."""

import atexit
import functools
import json
import math
import os
import pathlib
import subprocess
import sys
import tempfile

import qvreport

SOURCE_DIR = pathlib.Path(
    os.environ.get("QV_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
CLI = os.environ.get("QV_CLI", "qv-report")
DEMO = str(SOURCE_DIR / "examples" / "demo-report.xml")
GOLDEN = SOURCE_DIR / "examples" / "demo-report.txt"

_scratch = tempfile.TemporaryDirectory(prefix="qvreport_tests_")
atexit.register(_scratch.cleanup)
SCRATCH = pathlib.Path(_scratch.name)


def cli(*arguments, check=True):
    """qv-report's standard output, as bytes."""
    return subprocess.run([CLI, "--no-progress", *arguments], check=check,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout


def cli_json_lines(*arguments):
    return [json.loads(line) for line in cli(*arguments).splitlines()]


@functools.lru_cache(maxsize=None)
def generated_report(size, seed=1):
    """A report of bench/gen_report.py, made once per test run."""
    path = SCRATCH / f"generated-{seed}-{size}.xml"
    subprocess.run([sys.executable, str(SOURCE_DIR / "bench" / "gen_report.py"),
                    "--seed", str(seed), size, str(path)], check=True)
    return str(path)


def variant_of_demo(name, *replacements):
    """The example report with each (old, new) replaced once."""
    text = pathlib.Path(DEMO).read_text(encoding="utf-8")
    for old, new in replacements:
        assert old in text, old
        text = text.replace(old, new, 1)
    path = SCRATCH / name
    path.write_text(text, encoding="utf-8")
    return str(path)


def truncated(path, fraction):
    """The first `fraction` of a report, which breaks off inside it."""
    data = pathlib.Path(path).read_bytes()
    cut = SCRATCH / f"truncated-{fraction}-{pathlib.Path(path).name}"
    cut.write_bytes(data[:int(len(data) * fraction)])
    return str(cut)


def task_count():
    """The threads of this process, Python's and others."""
    return len(os.listdir("/proc/self/task"))


def classification_json(path):
    """A PathData as qv-report's JSON describes a classification."""
    return {
        "flags": list(path.flags),
        "logicPortion": path.logic_portion,
        "missedGoal": path.missed_goal,
        "crossClock": list(path.cross_clock) if path.cross_clock else None,
        "highNetDelay": ({"net": path.high_net_delay[0], "delay": path.high_net_delay[1]}
                         if path.high_net_delay else None),
        "highFanout": ({"net": path.high_fanout[0], "fanout": path.high_fanout[1]}
                       if path.high_fanout else None),
    }


def as_json(value):
    """A value of the module as qv-report's JSON reads back: a number that is not finite as
    the string it writes, tuples as lists, records as dicts."""
    if isinstance(value, float) and not math.isfinite(value):
        return "nan" if math.isnan(value) else ("inf" if value > 0 else "-inf")
    if isinstance(value, qvreport.PathData):
        return as_json(classification_json(value))
    if isinstance(value, (qvreport.PathRecord, qvreport.ConstraintRecord)):
        return as_json(value._asdict())
    if isinstance(value, dict):
        return {key: as_json(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [as_json(item) for item in value]
    return value


class EventRecorder(qvreport.Sink):
    """Records every call as --format events writes it."""

    def __init__(self):
        self.events = []
        self.records = []
        self.classified = []

    def add_text(self, text):
        self.events.append({"call": "AddText", "text": text})

    def add_link(self, target, text, object):
        self.events.append({"call": "AddLink", "target": target, "text": text,
                            "object": object})

    def add_index(self, text, flag):
        self.events.append({"call": "AddIndex", "text": text, "flag": flag})

    def add_message_index(self, text, type):
        self.events.append({"call": "AddMessageIndex", "text": text, "type": type})

    def begin_subtopic(self, title, level, flag):
        self.events.append({"call": "BeginSubtopic", "title": title, "level": level,
                            "flag": flag})

    def add_improvement_wizard(self, path):
        self.events.append({"call": "AddImprovementWizard",
                            "path": classification_json(path)})
        self.classified.append(path)

    def add_path_record(self, record):
        self.records.append(record)
