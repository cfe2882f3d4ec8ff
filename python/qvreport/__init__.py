"""Timing-analysis reports stored as XML, formatted and read as records.

The report streams: however large the file, memory stays bounded.

    import qvreport

    text = qvreport.format("design.xml")             # the plain report, as qv-report writes it
    for path in qvreport.paths("design.xml"):        # one PathRecord per path listing
        if path.failing:
            print(path.value, path.source, path.destination)
    totals = qvreport.summary("design.xml")["totals"]

Text from the report is decoded as UTF-8; a byte that is not part of valid UTF-8 becomes a
lone surrogate ("surrogateescape"), so ``text.encode("utf-8", "surrogateescape")`` gives the
exact bytes back. Absent values are None, numbers are floats (a report's "nan" or "inf" is
float("nan") or float("inf")), counts are ints.

A report that cannot be read or parsed raises ReportError with the library's message; a file
that cannot be opened raises the OSError of its cause (FileNotFoundError, PermissionError,
IsADirectoryError) before anything is formatted.
"""

import enum

from . import _core
from ._core import (RecordIterator, ReportError, constraints, format, format_to,
                    paths, run, summary)

__all__ = [
    "ConstraintRecord", "MessageType", "PathData", "PathRecord", "RecordIterator",
    "ReportError", "Sink", "constraints", "format", "format_to", "paths", "run",
    "summary",
]


class _Record:
    """A record: its fields are plain attributes, in the order of ``vars(record)``."""

    def _asdict(self):
        """The fields as a new dict, in their order."""
        return dict(self.__dict__)

    def __eq__(self, other):
        """Records of the same class with the same fields are equal."""
        if type(other) is not type(self):
            return NotImplemented
        return self.__dict__ == other.__dict__

    __hash__ = None

    def __repr__(self):
        """The class and every field."""
        fields = ", ".join(f"{key}={value!r}" for key, value in self.__dict__.items())
        return f"{type(self).__name__}({fields})"


class PathRecord(_Record):
    """One path listing of the report, with the fields of ``qv-report --format paths``.

    ordinal (int, from 1), constraint, listing, headline, value, failing (bool), source,
    source_kind, destination, destination_kind, requirement, data_path_delay, levels (int),
    clock_skew, clock_uncertainty, source_clock, destination_clock, measure ("slack", "delay"
    or "offset"), source_clock_edge, source_clock_time, destination_clock_edge,
    destination_clock_time, clock_path_delay, logic_delay, route_delay, logic_percent,
    route_percent, classified (bool) and classification (a PathData, or None). Times are in
    nanoseconds; a field the listing does not show is None.
    """


class ConstraintRecord(_Record):
    """One constraint banner, with the fields of ``qv-report --format summary``'s constraints.

    name, requirement, worst_slack, errors (int), met (bool), paths_listed (int),
    total_negative_slack, failing_paths (int), type, best_case, unit, items_analyzed,
    item_noun, setup_errors (int) and hold_errors (int).
    """


class PathData(_Record):
    """The classification of a failing or unconstrained path.

    flags: the names of the set flags in their declared order (a tuple of str, as
    ``--format events`` lists them: "PassThruCE", "Setup", ...); logic_portion and
    missed_goal: percentages; cross_clock: (source clock, destination clock) or None;
    high_net_delay: (net, delay) or None; high_fanout: (net, fanout) or None; record: in
    Sink.add_improvement_wizard, the PathRecord of the listing as far as it had been written
    (its classification None), and None in PathRecord.classification.
    """


class MessageType(enum.IntEnum):
    """The type of a message index entry (Sink.add_message_index)."""

    ERROR = 0
    WARNING = 1
    TEXT = 2
    INFO = 7


class Sink:
    """Receives a report from run(), call by call: subclass it and override what you need.

    Every method is called on the thread that called run(), in report order. The defaults do
    nothing, except add_link, which hands its text to add_text. An exception raised by a method
    stops the formatting and leaves run() unchanged.
    """

    def add_text(self, text):
        """One piece of report text, carrying its own line breaks."""

    def add_link(self, target, text, object):
        """Text naming a design object of kind ``target`` called ``object``."""
        self.add_text(text)

    def add_index(self, text, flag):
        """An index entry of the current subtopic; flag is True for a timing error."""

    def add_message_index(self, text, type):
        """An index entry for a message; type is MessageType.WARNING or MessageType.INFO."""

    def begin_subtopic(self, title, level, flag):
        """A subtopic starts: level 0 report sections, 1 constraints, 2 path groups."""

    def add_improvement_wizard(self, path):
        """A failing or unconstrained path, classified: a PathData."""

    def add_path_record(self, record):
        """A path listing has ended: its PathRecord."""


_core._register(
    PathRecord=PathRecord, ConstraintRecord=ConstraintRecord, PathData=PathData,
    MessageType=MessageType, Sink=Sink)
