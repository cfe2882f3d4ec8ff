// The report's records as values the module owns, and as the Python objects it hands out.
//
// The library's records live only for the call that delivers them, and a Qv_PathData handle
// counts its copies without atomics, so a record that crosses to another thread (the record
// iterators format on a thread of their own) is first copied into the plain values below. Only
// the functions that make Python objects need the GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Qv_PathData.h"
#include "Qv_Records.h"

namespace qvpy {

namespace py = pybind11;

// A classification, copied out of its handle.
struct PathDataValue {
  std::uint32_t flags = 0; // bit i: the i-th flag of the declared order
  double logicPortion = 0.0;
  double missedGoal = 0.0;
  std::optional<std::pair<std::string, std::string>> crossClock;
  std::optional<std::pair<std::string, double>> highNetDelay;
  std::optional<std::pair<std::string, unsigned int>> highFanout;
  // The listing as far as it had been written when the path was classified (its
  // classification null); only for a sink's add_improvement_wizard.
  std::optional<Qv_PathRecord> record;
};

// `withRecord`: also copies the listing the classification was made on, when there is one.
PathDataValue CopyPathData(const Qv_PathData &path, bool withRecord);

// A path record that owns its classification.
struct PathRow {
  Qv_PathRecord record; // its classification pointer is always null
  std::optional<PathDataValue> classification;

  PathRow() = default;
  explicit PathRow(const Qv_PathRecord &path);
};

// The package's classes (PathRecord, ConstraintRecord, PathData, MessageType, Sink), defined in
// Python by qvreport/__init__.py and handed over once, when the package is imported.
void RegisterClasses(const py::kwargs &classes);
// The Sink class, to tell which of its methods a subclass overrides.
py::object SinkClass();

// The exception type for a report that cannot be read or parsed, made once at import.
py::object MakeReportErrorType(py::module_ &module);
// Raises ReportError with the library's message.
[[noreturn]] void ThrowReportError(const std::string &message);

// Report bytes as str: UTF-8, a byte outside valid UTF-8 as a lone surrogate (surrogateescape).
py::str Text(const char *bytes, size_t size);
inline py::str Text(const std::string &bytes) { return Text(bytes.data(), bytes.size()); }

// The Python objects.
py::object MakePathRecord(const PathRow &row);
py::object MakePathData(const PathDataValue &value);
py::object MakeConstraintRecord(const Qv_ConstraintRecord &constraint);
py::object MakeMessageType(int type);

// The fields as --format summary writes them, as plain dicts and lists: a constraint, and a path
// (whose classification is then a dict with the keys of the JSON classification).
py::dict ConstraintFields(const Qv_ConstraintRecord &constraint);
py::dict PathFieldsAsJson(const PathRow &row);

// A float or str, None for an absent value.
py::object Number(const std::optional<double> &value);
py::object OptionalText(const std::optional<std::string> &text);

} // namespace qvpy
