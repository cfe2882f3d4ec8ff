/*
 * Turns the library's path, classification and constraint records into the package's Python
 * objects and into the plain dicts of the summary. RegisterClasses must run first: it stores the
 * package's classes and interned key strings in a process-wide registry, and every maker reads it
 * through Classes(), which throws until then. Path data travels as PathRow and PathDataValue,
 * owned copies made without the GIL, and becomes Python objects later. MakePathRecord and
 * PathFieldsAsJson share PathFields and differ only in the shape of the classification.
 */
#include "Values.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "PathFields.h"

namespace qvpy {

namespace {

// The record fields come from the outputs' tables (PathFields.h), so that the module's records
// have the keys, order and values of --format paths and summary. The last two path fields,
// "classified" and "classification", are the module's own: its rows own a copy of the
// classification rather than the library's pointer.
const size_t kClassifiedField = kPathFieldCount - 2;
const size_t kClassificationField = kPathFieldCount - 1;

// Absent fields become None; a Classification field also becomes None here, because callers set
// that key themselves from their owned copy.
py::object FieldObject(const FieldValue &value) {
  switch (value.kind) {
  case FieldValue::Text:
    return Text(value.text, value.size);
  case FieldValue::Number:
    return py::float_(value.number);
  case FieldValue::Integer:
    return py::int_(value.integer);
  case FieldValue::Boolean:
    return py::bool_(value.boolean);
  case FieldValue::Absent:
  case FieldValue::Classification:
    break;
  }
  return py::none();
}

// What registration keeps: the classes, and the keys and names every record uses, interned
// once. Kept for the life of the process: nothing here is released, so nothing is released
// after the interpreter has gone.
struct Registry {
  // Borrowed from the kwargs given to _register(); pathRecord, constraintRecord and pathData are
  // checked to be types because NewRecord casts them to PyTypeObject.
  py::object pathRecord, constraintRecord, pathData, messageType, sink;
  std::vector<py::object> pathKeys;
  std::vector<py::object> constraintKeys;
  std::vector<py::object> flagNames;
  py::object flags, logicPortion, missedGoal, crossClock, highNetDelay, highFanout, record;
  py::object jsonFlags, jsonLogicPortion, jsonMissedGoal, jsonCrossClock, jsonHighNetDelay,
      jsonHighFanout, net, delay, fanout;
  // The empty argument tuple passed to tp_new, made once rather than for each record.
  py::tuple noArguments;
};
Registry *g_registry = nullptr;
PyObject *g_reportError = nullptr;

// Every maker calls this first, so any use before registration raises a runtime_error instead of
// dereferencing null.
const Registry &Classes() {
  if (!g_registry)
    throw std::runtime_error("qvreport._core is used before the qvreport package registered");
  return *g_registry;
}

// Interning gives each key a single shared str, so every record dict reuses the same key objects.
py::object Interned(const char *text) {
  PyObject *interned = PyUnicode_InternFromString(text);
  if (!interned)
    throw py::error_already_set();
  return py::reinterpret_steal<py::object>(interned);
}

// Raises the pending Python error as error_already_set when the insertion fails.
void SetItem(py::dict &dict, const py::object &key, const py::object &value) {
  if (PyDict_SetItem(dict.ptr(), key.ptr(), value.ptr()) < 0)
    throw py::error_already_set();
}

// An instance of one of the record classes whose attributes are `fields`: the class's
// __init__ is not run, the dict becomes the instance's __dict__.
py::object NewRecord(const py::object &cls, const py::dict &fields) {
  // tp_new runs with no arguments and __init__ is skipped. PyObject_GenericSetDict installs
  // `fields` itself as the instance dict, and it fails with the Python error set for a class whose
  // instances have no __dict__, such as one using __slots__.
  PyTypeObject *type = reinterpret_cast<PyTypeObject *>(cls.ptr());
  PyObject *made = type->tp_new(type, Classes().noArguments.ptr(), nullptr);
  if (!made)
    throw py::error_already_set();
  py::object record = py::reinterpret_steal<py::object>(made);
  if (PyObject_GenericSetDict(made, fields.ptr(), nullptr) < 0)
    throw py::error_already_set();
  return record;
}

// Every field but the classification, which the caller adds in the shape it needs.
py::dict PathFields(const Qv_PathRecord &record, bool classified) {
  const Registry &classes = Classes();
  py::dict fields;
  // Stops before kClassifiedField: the two last keys are set by hand, classified just below and
  // classification by the caller.
  for (size_t i = 0; i < kClassifiedField; ++i)
    SetItem(fields, classes.pathKeys[i], FieldObject(PathField(record, i)));
  SetItem(fields, classes.pathKeys[kClassifiedField], py::bool_(classified));
  return fields;
}

// Bit i selects flagNames[i], so flags 0b101 gives the names of flags 0 and 2 in declared order.
// The JSON form wants a list, while PathData takes a tuple.
py::object FlagNames(std::uint32_t flags, bool asList) {
  const Registry &classes = Classes();
  std::vector<py::object> names;
  for (size_t i = 0; i < kPathFlagCount; ++i)
    if (flags & (1u << i))
      names.push_back(classes.flagNames[i]);
  if (asList) {
    py::list list(names.size());
    for (size_t i = 0; i < names.size(); ++i)
      list[i] = names[i];
    // Moved into the py::object return value.
    return std::move(list);
  }
  py::tuple tuple(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    tuple[i] = names[i];
  return std::move(tuple);
}

// The classification as the JSON of --format paths shapes it.
py::dict PathDataAsJson(const PathDataValue &value) {
  const Registry &classes = Classes();
  py::dict fields;
  SetItem(fields, classes.jsonFlags, FlagNames(value.flags, true));
  SetItem(fields, classes.jsonLogicPortion, py::float_(value.logicPortion));
  SetItem(fields, classes.jsonMissedGoal, py::float_(value.missedGoal));
  py::object crossClock = py::none();
  if (value.crossClock) {
    py::list clocks;
    clocks.append(Text(value.crossClock->first));
    clocks.append(Text(value.crossClock->second));
    crossClock = std::move(clocks);
  }
  SetItem(fields, classes.jsonCrossClock, crossClock);
  py::object highNetDelay = py::none();
  if (value.highNetDelay) {
    py::dict net;
    SetItem(net, classes.net, Text(value.highNetDelay->first));
    SetItem(net, classes.delay, py::float_(value.highNetDelay->second));
    highNetDelay = std::move(net);
  }
  SetItem(fields, classes.jsonHighNetDelay, highNetDelay);
  py::object highFanout = py::none();
  if (value.highFanout) {
    py::dict net;
    SetItem(net, classes.net, Text(value.highFanout->first));
    SetItem(net, classes.fanout, py::int_(value.highFanout->second));
    highFanout = std::move(net);
  }
  SetItem(fields, classes.jsonHighFanout, highFanout);
  return fields;
}

} // namespace

// The same StringBase `first` is reused by each getter; it is read only when that getter returned
// true, so a value left over from an earlier call is never stored.
PathDataValue CopyPathData(const Qv_PathData &path, bool withRecord) {
  PathDataValue value;
  for (size_t i = 0; i < kPathFlagCount; ++i)
    if (PathFlagIsSet(path, i))
      value.flags |= 1u << i;
  value.logicPortion = path.GetLogicPortion();
  value.missedGoal = path.GetMissedGoal();
  StringBase first, second;
  if (path.GetCrossClockDomainInfo(first, second))
    value.crossClock.emplace(first.str(), second.str());
  double delay = 0.0;
  if (path.GetHighNetDelayInfo(first, delay))
    value.highNetDelay.emplace(first.str(), delay);
  unsigned int fanout = 0;
  if (path.GetHighFanoutInfo(first, fanout))
    value.highFanout.emplace(first.str(), fanout);
  // The copied record's classification pointer is nulled, so the value holds nothing that points
  // into the library's handle.
  if (withRecord) {
    Qv_PathRecord record;
    if (path.GetPathRecord(record)) {
      record.classification = nullptr;
      value.record = std::move(record);
    }
  }
  return value;
}

// Copies the record, drops its pointer, then copies the classification without its record.
// MakePathRecord tells classified from whether that copy exists.
PathRow::PathRow(const Qv_PathRecord &path) : record(path) {
  record.classification = nullptr;
  if (path.classification)
    classification = CopyPathData(*path.classification, false);
}

// The registry is filled through a unique_ptr, so a throw partway frees the partial one and leaves
// any earlier registration in force.
void RegisterClasses(const py::kwargs &classes) {
  auto registry = std::make_unique<Registry>();
  auto take = [&](const char *name) {
    if (!classes.contains(name))
      throw py::type_error(std::string("_register() needs ") + name);
    return py::reinterpret_borrow<py::object>(classes[name]);
  };
  registry->pathRecord = take("PathRecord");
  registry->constraintRecord = take("ConstraintRecord");
  registry->pathData = take("PathData");
  registry->messageType = take("MessageType");
  registry->sink = take("Sink");
  for (const py::object *cls :
       {&registry->pathRecord, &registry->constraintRecord, &registry->pathData})
    if (!PyType_Check(cls->ptr()))
      throw py::type_error("_register() takes the record classes themselves");
  // Flag bits live in a uint32_t, so at most 32 flags fit. The last two path keys must be the ones
  // PathFields and the makers set by hand.
  if (std::strcmp(PathFieldKey(kClassifiedField), "classified") != 0 ||
      std::strcmp(PathFieldKey(kClassificationField), "classification") != 0 || kPathFlagCount > 32)
    throw std::logic_error("the record fields are not laid out as qvreport._core expects");
  for (size_t i = 0; i < kPathFieldCount; ++i)
    registry->pathKeys.push_back(Interned(PathFieldKey(i)));
  for (size_t i = 0; i < kConstraintFieldCount; ++i)
    registry->constraintKeys.push_back(Interned(ConstraintFieldKey(i)));
  for (size_t i = 0; i < kPathFlagCount; ++i)
    registry->flagNames.push_back(Interned(PathFlagName(i)));
  registry->flags = Interned("flags");
  registry->logicPortion = Interned("logic_portion");
  registry->missedGoal = Interned("missed_goal");
  registry->crossClock = Interned("cross_clock");
  registry->highNetDelay = Interned("high_net_delay");
  registry->highFanout = Interned("high_fanout");
  registry->record = Interned("record");
  // The JSON classification uses the same "flags" key as PathData, so one interned str serves
  // both.
  registry->jsonFlags = registry->flags;
  registry->jsonLogicPortion = Interned("logicPortion");
  registry->jsonMissedGoal = Interned("missedGoal");
  registry->jsonCrossClock = Interned("crossClock");
  registry->jsonHighNetDelay = Interned("highNetDelay");
  registry->jsonHighFanout = Interned("highFanout");
  registry->net = Interned("net");
  registry->delay = Interned("delay");
  registry->fanout = Interned("fanout");
  registry->noArguments = py::tuple(0);
  // A second registration (the package reloaded) replaces the first, which is left in place
  // for any caller still holding on to it.
  g_registry = registry.release();
}

py::object SinkClass() { return Classes().sink; }

// With a null base, PyErr_NewExceptionWithDoc derives the type from Exception. The new reference
// is held in g_reportError, and the borrowed object is what the module and the caller receive.
py::object MakeReportErrorType(py::module_ &module) {
  PyObject *type = PyErr_NewExceptionWithDoc(
      "qvreport.ReportError",
      "The report could not be read or parsed; the message is the library's.", nullptr, nullptr);
  if (!type)
    throw py::error_already_set();
  g_reportError = type; // kept for the life of the process
  py::object error = py::reinterpret_borrow<py::object>(type);
  module.add_object("ReportError", error);
  return error;
}

// An empty library message is replaced by a generic one. The Python error is set first, so
// error_already_set carries ReportError out through pybind11.
void ThrowReportError(const std::string &message) {
  const py::str text = Text(message.empty() ? "the report could not be formatted" : message);
  PyErr_SetObject(g_reportError, text.ptr());
  throw py::error_already_set();
}

// surrogateescape maps each byte that is not valid UTF-8 to a lone surrogate, so byte 0xFF becomes
// U+DCFF, and encoding back with the same handler restores the exact bytes.
py::str Text(const char *bytes, size_t size) {
  PyObject *text = PyUnicode_DecodeUTF8(bytes, static_cast<Py_ssize_t>(size), "surrogateescape");
  if (!text)
    throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

py::object Number(const std::optional<double> &value) {
  return value ? py::object(py::float_(*value)) : py::none();
}

py::object OptionalText(const std::optional<std::string> &text) {
  return text ? py::object(Text(*text)) : py::none();
}

// Builds the PathData instance. Its optional parts become tuples, or None when the handle had no
// such information.
py::object MakePathData(const PathDataValue &value) {
  const Registry &classes = Classes();
  py::dict fields;
  SetItem(fields, classes.flags, FlagNames(value.flags, false));
  SetItem(fields, classes.logicPortion, py::float_(value.logicPortion));
  SetItem(fields, classes.missedGoal, py::float_(value.missedGoal));
  py::object crossClock = py::none();
  if (value.crossClock)
    crossClock = py::make_tuple(Text(value.crossClock->first), Text(value.crossClock->second));
  SetItem(fields, classes.crossClock, crossClock);
  py::object highNetDelay = py::none();
  if (value.highNetDelay)
    highNetDelay = py::make_tuple(Text(value.highNetDelay->first), value.highNetDelay->second);
  SetItem(fields, classes.highNetDelay, highNetDelay);
  py::object highFanout = py::none();
  if (value.highFanout)
    highFanout = py::make_tuple(Text(value.highFanout->first), value.highFanout->second);
  SetItem(fields, classes.highFanout, highFanout);
  py::object record = py::none();
  // The embedded record was copied with its classification nulled, so it gets classified False and
  // classification None.
  if (value.record) {
    py::dict recordFields = PathFields(*value.record, false);
    SetItem(recordFields, classes.pathKeys[kClassificationField], py::none());
    record = NewRecord(classes.pathRecord, recordFields);
  }
  SetItem(fields, classes.record, record);
  return NewRecord(classes.pathData, fields);
}

py::object MakePathRecord(const PathRow &row) {
  const Registry &classes = Classes();
  // classified is true exactly when the row holds a copied classification.
  py::dict fields = PathFields(row.record, row.classification.has_value());
  SetItem(fields, classes.pathKeys[kClassificationField],
          row.classification ? MakePathData(*row.classification) : py::none());
  return NewRecord(classes.pathRecord, fields);
}

py::dict PathFieldsAsJson(const PathRow &row) {
  const Registry &classes = Classes();
  py::dict fields = PathFields(row.record, row.classification.has_value());
  SetItem(fields, classes.pathKeys[kClassificationField],
          row.classification ? py::object(PathDataAsJson(*row.classification)) : py::none());
  return fields;
}

py::dict ConstraintFields(const Qv_ConstraintRecord &constraint) {
  const std::vector<py::object> &keys = Classes().constraintKeys;
  py::dict fields;
  for (size_t i = 0; i < kConstraintFieldCount; ++i)
    SetItem(fields, keys[i], FieldObject(ConstraintField(constraint, i)));
  return fields;
}

py::object MakeConstraintRecord(const Qv_ConstraintRecord &constraint) {
  return NewRecord(Classes().constraintRecord, ConstraintFields(constraint));
}

// Calling the enumeration class with the value looks up its member. Only ValueError, for an
// unknown value, falls back to an int, and any other error propagates.
py::object MakeMessageType(int type) {
  try {
    return Classes().messageType(type);
  } catch (const py::error_already_set &error) {
    // A type the enumeration does not know yet goes to the sink as a plain int.
    if (!error.matches(PyExc_ValueError))
      throw;
    return py::int_(type);
  }
}

} // namespace qvpy
