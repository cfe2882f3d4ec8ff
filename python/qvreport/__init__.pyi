"""Timing-analysis reports stored as XML, formatted and read as records."""

import enum
import os
from typing import Any, Iterator, Optional, Protocol, Tuple, TypeVar, Union

_Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
_R = TypeVar("_R")

__version__: str


class _Writable(Protocol):
    def write(self, data: Any, /) -> Any: ...


class ReportError(Exception):
    """The report could not be read or parsed; the message is the library's."""


class PathData:
    """The classification of a failing or unconstrained path."""

    flags: Tuple[str, ...]
    logic_portion: float
    missed_goal: float
    cross_clock: Optional[Tuple[str, str]]
    high_net_delay: Optional[Tuple[str, float]]
    high_fanout: Optional[Tuple[str, int]]
    record: Optional["PathRecord"]

    def _asdict(self) -> dict[str, Any]:
        """The fields as a new dict, in their order."""


class PathRecord:
    """One path listing, with the fields of ``qv-report --format paths``."""

    ordinal: int
    constraint: Optional[str]
    listing: str
    headline: Optional[str]
    value: Optional[float]
    failing: bool
    source: Optional[str]
    source_kind: Optional[str]
    destination: Optional[str]
    destination_kind: Optional[str]
    requirement: Optional[float]
    data_path_delay: Optional[float]
    levels: Optional[int]
    clock_skew: Optional[float]
    clock_uncertainty: Optional[float]
    source_clock: Optional[str]
    destination_clock: Optional[str]
    measure: Optional[str]
    source_clock_edge: Optional[str]
    source_clock_time: Optional[float]
    destination_clock_edge: Optional[str]
    destination_clock_time: Optional[float]
    clock_path_delay: Optional[float]
    logic_delay: Optional[float]
    route_delay: Optional[float]
    logic_percent: Optional[float]
    route_percent: Optional[float]
    classified: bool
    classification: Optional[PathData]

    def _asdict(self) -> dict[str, Any]:
        """The fields as a new dict, in their order."""


class ConstraintRecord:
    """One constraint banner, with the fields of ``--format summary``'s constraints."""

    name: str
    requirement: Optional[float]
    worst_slack: Optional[float]
    errors: int
    met: bool
    paths_listed: int
    total_negative_slack: float
    failing_paths: int
    type: Optional[str]
    best_case: Optional[float]
    unit: Optional[str]
    items_analyzed: Optional[float]
    item_noun: Optional[str]
    setup_errors: int
    hold_errors: int

    def _asdict(self) -> dict[str, Any]:
        """The fields as a new dict, in their order."""


class MessageType(enum.IntEnum):
    """The type of a message index entry."""

    ERROR = 0
    WARNING = 1
    TEXT = 2
    INFO = 7


class Sink:
    """Receives a report from run(), call by call: subclass it and override what you need."""

    def add_text(self, text: str) -> None:
        """One piece of report text, carrying its own line breaks."""

    def add_link(self, target: str, text: str, object: str) -> None:
        """Text naming a design object; the default hands the text to add_text."""

    def add_index(self, text: str, flag: bool) -> None:
        """An index entry of the current subtopic; flag is True for a timing error."""

    def add_message_index(self, text: str, type: MessageType) -> None:
        """An index entry for a warning or information message."""

    def begin_subtopic(self, title: str, level: int, flag: bool) -> None:
        """A subtopic starts: level 0 report sections, 1 constraints, 2 path groups."""

    def add_improvement_wizard(self, path: PathData) -> None:
        """A failing or unconstrained path, classified."""

    def add_path_record(self, record: PathRecord) -> None:
        """A path listing has ended."""


class RecordIterator(Iterator[_R]):
    """An iterator over a report's records; a context manager that closes it."""

    def __iter__(self) -> "RecordIterator[_R]":
        """The iterator itself."""

    def __next__(self) -> _R:
        """The next record."""

    def close(self) -> None:
        """Stops the formatting and waits for its thread; the iterator then ends."""

    def __enter__(self) -> "RecordIterator[_R]":
        """The iterator itself."""

    def __exit__(self, *args: object) -> bool:
        """Closes the iterator."""


def format(path: _Path, *, hide_physical_resources: bool = False,
           hide_location_column: bool = False, hide_statistics: bool = False) -> str:
    """The plain-text report, as ``qv-report`` writes it."""


def format_to(path: _Path, file: _Writable, *, hide_physical_resources: bool = False,
              hide_location_column: bool = False, hide_statistics: bool = False) -> None:
    """Writes the plain-text report to ``file`` in blocks (bytes to a binary file)."""


def run(path: _Path, sink: Sink, *, hide_physical_resources: bool = False,
        hide_location_column: bool = False, hide_statistics: bool = False) -> None:
    """Formats the report into ``sink``; an exception from the sink is raised unchanged."""


def paths(path: _Path) -> RecordIterator[PathRecord]:
    """The path records, streamed from a thread of their own."""


def constraints(path: _Path) -> RecordIterator[ConstraintRecord]:
    """The constraint records, streamed like paths()."""


def summary(path: _Path, *, top: int = 10) -> dict[str, Any]:
    """The document of ``qv-report --format summary`` as dicts and lists."""
