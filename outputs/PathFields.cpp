/*
 * Describes path and constraint records as ordered tables of key and getter, so the CSV, JSON and
 * other outputs read the same fields in the same order by index. Each getter returns a FieldValue;
 * Text values point into the record's own strings rather than copying them, so a value is only
 * good while its record lives. A third table names the classification flags of Qv_PathData. The
 * append functions turn field values, whole records and classifications into JSON, writing numbers
 * with the fewest digits that read back.
 */
#include "PathFields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Escaping.h"

namespace {

// The value borrows text.data() and its size; nothing is copied, so the string must outlive the
// value.
FieldValue Text(const std::string &text) {
  FieldValue value;
  value.kind = FieldValue::Text;
  value.text = text.data();
  value.size = text.size();
  return value;
}
FieldValue Text(const char *text) {
  FieldValue value;
  value.kind = FieldValue::Text;
  value.text = text;
  value.size = std::strlen(text);
  return value;
}
// An empty optional gives a default FieldValue, which the tables use to mean the value is missing.
FieldValue Text(const std::optional<std::string> &text) {
  return text ? Text(*text) : FieldValue();
}
FieldValue Number(const std::optional<double> &number) {
  FieldValue value;
  if (!number)
    return value;
  value.kind = FieldValue::Number;
  value.number = *number;
  return value;
}
FieldValue Integer(long long integer) {
  FieldValue value;
  value.kind = FieldValue::Integer;
  value.integer = integer;
  return value;
}
FieldValue Boolean(bool boolean) {
  FieldValue value;
  value.kind = FieldValue::Boolean;
  value.boolean = boolean;
  return value;
}

using Clock = std::optional<Qv_ClockRecord> Qv_PathRecord::*;
// When the clock is missing, its name, edge and time are all missing too.
FieldValue ClockName(const Qv_PathRecord &r, Clock clock) {
  return r.*clock ? Text((r.*clock)->name) : FieldValue();
}
FieldValue ClockEdge(const Qv_PathRecord &r, Clock clock) {
  return r.*clock ? Text((r.*clock)->edge) : FieldValue();
}
FieldValue ClockTime(const Qv_PathRecord &r, Clock clock) {
  return r.*clock ? Number((r.*clock)->time) : FieldValue();
}

// One column: its key and the function that reads it from a record. The lambdas below capture
// nothing, so each converts to this plain function pointer.
struct Field {
  const char *key;
  FieldValue (*get)(const Qv_PathRecord &r);
};

// The keys a record's readers rely on come first, in this order; more may follow at the end.
const Field kFields[] = {
    {"ordinal", [](const Qv_PathRecord &r) { return Integer(static_cast<long long>(r.ordinal)); }},
    {"constraint", [](const Qv_PathRecord &r) { return Text(r.constraint); }},
    {"listing", [](const Qv_PathRecord &r) { return Text(r.listing); }},
    {"headline", [](const Qv_PathRecord &r) { return Text(r.headline); }},
    {"value", [](const Qv_PathRecord &r) { return Number(r.value); }},
    {"failing", [](const Qv_PathRecord &r) { return Boolean(r.failing); }},
    {"source", [](const Qv_PathRecord &r) { return Text(r.source); }},
    {"source_kind", [](const Qv_PathRecord &r) { return Text(r.sourceKind); }},
    {"destination", [](const Qv_PathRecord &r) { return Text(r.destination); }},
    {"destination_kind", [](const Qv_PathRecord &r) { return Text(r.destinationKind); }},
    {"requirement", [](const Qv_PathRecord &r) { return Number(r.requirement); }},
    {"data_path_delay", [](const Qv_PathRecord &r) { return Number(r.dataPathDelay); }},
    {"levels", [](const Qv_PathRecord &r) { return r.levels ? Integer(*r.levels) : FieldValue(); }},
    {"clock_skew", [](const Qv_PathRecord &r) { return Number(r.clockSkew); }},
    {"clock_uncertainty", [](const Qv_PathRecord &r) { return Number(r.clockUncertainty); }},
    {"source_clock",
     [](const Qv_PathRecord &r) { return ClockName(r, &Qv_PathRecord::sourceClock); }},
    {"destination_clock",
     [](const Qv_PathRecord &r) { return ClockName(r, &Qv_PathRecord::destinationClock); }},
    {"measure",
     [](const Qv_PathRecord &r) {
       // The measure is given only when the listing had a headline; MeasureName then turns it into
       // "delay", "offset" or "slack".
       return r.headline ? Text(MeasureName(r.measure)) : FieldValue();
     }},
    {"source_clock_edge",
     [](const Qv_PathRecord &r) { return ClockEdge(r, &Qv_PathRecord::sourceClock); }},
    {"source_clock_time",
     [](const Qv_PathRecord &r) { return ClockTime(r, &Qv_PathRecord::sourceClock); }},
    {"destination_clock_edge",
     [](const Qv_PathRecord &r) { return ClockEdge(r, &Qv_PathRecord::destinationClock); }},
    {"destination_clock_time",
     [](const Qv_PathRecord &r) { return ClockTime(r, &Qv_PathRecord::destinationClock); }},
    {"clock_path_delay", [](const Qv_PathRecord &r) { return Number(r.clockPathDelay); }},
    {"logic_delay", [](const Qv_PathRecord &r) { return Number(r.logicDelay); }},
    {"route_delay", [](const Qv_PathRecord &r) { return Number(r.routeDelay); }},
    {"logic_percent", [](const Qv_PathRecord &r) { return Number(r.logicPercent); }},
    {"route_percent", [](const Qv_PathRecord &r) { return Number(r.routePercent); }},
    {"classified", [](const Qv_PathRecord &r) { return Boolean(r.classification != nullptr); }},
    {"classification",
     [](const Qv_PathRecord &r) {
       // The classification is passed by pointer, not copied, and is missing when the path was not
       // classified, which the "classified" column before it also says as a boolean.
       FieldValue value;
       if (r.classification) {
         value.kind = FieldValue::Classification;
         value.classification = r.classification;
       }
       return value;
     }},
};

// The same key-and-getter pattern for constraint records, read through ConstraintFieldKey and
// ConstraintField.
struct ConstraintFieldGetter {
  const char *key;
  FieldValue (*get)(const Qv_ConstraintRecord &c);
};

const ConstraintFieldGetter kConstraintFields[] = {
    {"name", [](const Qv_ConstraintRecord &c) { return Text(c.name); }},
    {"requirement", [](const Qv_ConstraintRecord &c) { return Number(c.requirement); }},
    {"worst_slack", [](const Qv_ConstraintRecord &c) { return Number(c.worstSlack); }},
    {"errors", [](const Qv_ConstraintRecord &c) { return Integer(c.timingErrors); }},
    {"met", [](const Qv_ConstraintRecord &c) { return Boolean(c.met); }},
    {"paths_listed",
     [](const Qv_ConstraintRecord &c) { return Integer(static_cast<long long>(c.pathsListed)); }},
    {"total_negative_slack",
     [](const Qv_ConstraintRecord &c) { return Number(c.totalNegativeSlack); }},
    {"failing_paths",
     [](const Qv_ConstraintRecord &c) { return Integer(static_cast<long long>(c.failingPaths)); }},
    {"type", [](const Qv_ConstraintRecord &c) { return Text(c.type); }},
    {"best_case", [](const Qv_ConstraintRecord &c) { return Number(c.bestCase); }},
    {"unit", [](const Qv_ConstraintRecord &c) { return Text(c.unit); }},
    {"items_analyzed", [](const Qv_ConstraintRecord &c) { return Number(c.itemsAnalyzed); }},
    {"item_noun", [](const Qv_ConstraintRecord &c) { return Text(c.itemNoun); }},
    {"setup_errors", [](const Qv_ConstraintRecord &c) { return Integer(c.setupErrors); }},
    {"hold_errors", [](const Qv_ConstraintRecord &c) { return Integer(c.holdErrors); }},
};

// The flags of a path in their declared order, with the names under which they are listed.
struct PathFlag {
  const char *name;
  bool (Qv_PathData::*isSet)() const;
};
// Each entry reaches its flag through a pointer to a member function, so PathFlagIsSet needs no
// switch; this order is the order in which AppendFlagNames and AppendJsonPath write the names.
const PathFlag kPathFlags[] = {
    {"PassThruCE", &Qv_PathData::IsPassThruCE},
    {"StateMachine", &Qv_PathData::IsStateMachine},
    {"PassThruTBUF", &Qv_PathData::IsPassThruTBUF},
    {"LongCarryChain", &Qv_PathData::IsLongCarryChain},
    {"ZeroPaths", &Qv_PathData::IsZeroPaths},
    {"NetNameHasReset", &Qv_PathData::IsNetNameHasReset},
    {"HoldTimeViolated", &Qv_PathData::IsHoldTimeViolated},
    {"PassThruBUFGMUX", &Qv_PathData::IsPassThruBUFGMUX},
    {"SourcePad", &Qv_PathData::IsSourcePad},
    {"SourceFF", &Qv_PathData::IsSourceFF},
    {"DestinationPad", &Qv_PathData::IsDestinationPad},
    {"DestinationFF", &Qv_PathData::IsDestinationFF},
    {"Setup", &Qv_PathData::IsSetup},
    {"Period", &Qv_PathData::IsPeriod},
    {"Unconstrained", &Qv_PathData::IsUnconstrained},
    {"OffsetIn", &Qv_PathData::IsOffsetIn},
    {"OffsetOut", &Qv_PathData::IsOffsetOut},
    {"SameClock", &Qv_PathData::IsSameClock},
    {"LargeSkew", &Qv_PathData::IsLargeSkew},
    {"SmallRequirement", &Qv_PathData::IsSmallRequirement},
    {"RoundingError", &Qv_PathData::IsRoundingError},
    {"LargeClockUncertainty", &Qv_PathData::IsLargeClockUncertainty},
    {"PassThruIOBTristateEnable", &Qv_PathData::IsPassThruIOBTristateEnable},
};

// {"net":"...","<figure>":<value>}: the net of a record and its figure, already JSON.
void AppendNetRecord(std::string &out, const StringBase &net, const char *figure,
                     const std::string &value) {
  // figure is written as a key without escaping, and value is inserted as it is, so the caller
  // passes a JSON value it has already formed.
  out += "{\"net\":";
  AppendJsonString(out, net);
  out += ",\"";
  out += figure;
  out += "\":";
  out += value;
  out += '}';
}

} // namespace

// Delay and Offset have their own names; Slack leaves the switch and, like any other value, yields
// "slack".
const char *MeasureName(Qv_PathRecord::Measure measure) {
  switch (measure) {
  case Qv_PathRecord::Measure::Delay:
    return "delay";
  case Qv_PathRecord::Measure::Offset:
    return "offset";
  case Qv_PathRecord::Measure::Slack:
    break;
  }
  return "slack";
}

// The counts come from the array sizes, so adding a row to a table adds a column with no other
// edit. The accessors below do not check i, so callers keep it below the count.
const size_t kPathFieldCount = sizeof kFields / sizeof kFields[0];

const char *PathFieldKey(size_t i) { return kFields[i].key; }

FieldValue PathField(const Qv_PathRecord &record, size_t i) { return kFields[i].get(record); }

const size_t kConstraintFieldCount = sizeof kConstraintFields / sizeof kConstraintFields[0];

const char *ConstraintFieldKey(size_t i) { return kConstraintFields[i].key; }

FieldValue ConstraintField(const Qv_ConstraintRecord &record, size_t i) {
  return kConstraintFields[i].get(record);
}

const size_t kPathFlagCount = sizeof kPathFlags / sizeof kPathFlags[0];

const char *PathFlagName(size_t i) { return kPathFlags[i].name; }

bool PathFlagIsSet(const Qv_PathData &path, size_t i) { return (path.*kPathFlags[i].isSet)(); }

// Used by CSV and by the shortest JSON form; nan and inf are written bare here, so the JSON
// callers put them in quotes themselves.
void AppendShortestNumber(std::string &out, double value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // The report's figures have a few decimals: 15 significant digits nearly always read back.
  char text[32];
  // Precision is tried from 15 to 17 significant digits, stopping at the first text that reads
  // back to the same double. For 0.1, %.15g gives "0.1", which reads back equal, so the loop stops
  // at once. Seventeen digits always identify a double, so the last pass ends the loop regardless.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (digits == 17 || std::strtod(text, nullptr) == value)
      break;
  }
  out += text;
}

// One field as a JSON value: absent as null, a not-finite number as one of the strings "nan",
// "inf" or "-inf", and a classification as the object AppendJsonPath writes in its shortest form.
void AppendJsonField(std::string &out, const FieldValue &value) {
  switch (value.kind) {
  case FieldValue::Absent:
    out += "null";
    break;
  case FieldValue::Text:
    AppendJsonString(out, value.text, value.size);
    break;
  case FieldValue::Number:
    if (std::isfinite(value.number)) {
      AppendShortestNumber(out, value.number);
    } else {
      out += '"';
      AppendShortestNumber(out, value.number);
      out += '"';
    }
    break;
  case FieldValue::Integer:
    out += std::to_string(value.integer);
    break;
  case FieldValue::Boolean:
    out += value.boolean ? "true" : "false";
    break;
  case FieldValue::Classification:
    AppendJsonPath(out, *value.classification, true);
    break;
  }
}

namespace {

// Every field of a record becomes one member of a JSON object, keyed in table order; both tables
// plug in through their key and getter functions.
template <class Record>
void AppendJsonRecord(std::string &out, const Record &record, size_t count,
                      const char *(*key)(size_t), FieldValue (*field)(const Record &, size_t)) {
  out += '{';
  for (size_t i = 0; i < count; ++i) {
    if (i)
      out += ',';
    out += '"';
    out += key(i);
    out += "\":";
    AppendJsonField(out, field(record, i));
  }
  out += '}';
}

} // namespace

void AppendJsonPathRecord(std::string &out, const Qv_PathRecord &record) {
  AppendJsonRecord(out, record, kPathFieldCount, PathFieldKey, PathField);
}

void AppendJsonConstraintRecord(std::string &out, const Qv_ConstraintRecord &record) {
  AppendJsonRecord(out, record, kConstraintFieldCount, ConstraintFieldKey, ConstraintField);
}

// Names of the set flags in table order, with the separator only between them; a path with no flag
// set appends nothing. With ' ' a path might give "SourceFF DestinationFF Setup".
void AppendFlagNames(std::string &out, const Qv_PathData &path, char separator) {
  bool first = true;
  for (size_t i = 0; i < kPathFlagCount; ++i) {
    if (!PathFlagIsSet(path, i))
      continue;
    if (!first)
      out += separator;
    first = false;
    out += PathFlagName(i);
  }
}

// shortest picks the number form. With false, AppendJsonNumber writes 17 digits; with true, the
// shortest text that reads back is used. In both cases a not-finite value becomes a quoted string.
void AppendJsonPath(std::string &out, const Qv_PathData &path, bool shortest) {
  const auto number = [&](std::string &to, double value) {
    if (!shortest) {
      AppendJsonNumber(to, value);
    } else if (std::isfinite(value)) {
      AppendShortestNumber(to, value);
    } else {
      to += '"';
      AppendShortestNumber(to, value);
      to += '"';
    }
  };
  out += "{\"flags\":[";
  bool first = true;
  for (size_t i = 0; i < kPathFlagCount; ++i) {
    if (!PathFlagIsSet(path, i))
      continue;
    if (!first)
      out += ',';
    first = false;
    AppendJsonString(out, PathFlagName(i), std::strlen(PathFlagName(i)));
  }
  out += "],\"logicPortion\":";
  number(out, path.GetLogicPortion());
  out += ",\"missedGoal\":";
  number(out, path.GetMissedGoal());

  out += ",\"crossClock\":";
  // Each Get...Info call tells through its result whether the path has that detail; on false the
  // key gets null and the out-parameters are not read.
  StringBase source, destination;
  if (path.GetCrossClockDomainInfo(source, destination)) {
    out += '[';
    AppendJsonString(out, source);
    out += ',';
    AppendJsonString(out, destination);
    out += ']';
  } else {
    out += "null";
  }

  out += ",\"highNetDelay\":";
  StringBase net;
  double delay;
  if (path.GetHighNetDelayInfo(net, delay)) {
    // The delay is formatted into a string of its own first, so AppendNetRecord can insert it as
    // ready JSON.
    std::string value;
    number(value, delay);
    AppendNetRecord(out, net, "delay", value);
  } else {
    out += "null";
  }

  out += ",\"highFanout\":";
  unsigned int fanout;
  // The net variable from the delay record is reused here; the fanout is an unsigned count,
  // written as a plain integer.
  if (path.GetHighFanoutInfo(net, fanout))
    AppendNetRecord(out, net, "fanout", std::to_string(fanout));
  else
    out += "null";
  out += '}';
}
