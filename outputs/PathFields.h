// The fields of a path record as the record outputs write them (--format paths, csv and
// summary's worst paths), and of a constraint record as the summary writes it: one list of keys
// each, in one order, each with its value read from the record, so that JSON, CSV and the Python
// module can never disagree on what a field holds. The same file names a classification's flags
// and writes a classification (Qv_PathData) as JSON, for these outputs and the events.
#pragma once

#include <cstddef>
#include <string>

#include "Qv_PathData.h"
#include "Qv_Records.h"

// One field's value: absent (JSON null, an empty CSV cell), text, a number, an integer, a
// truth value, or a classification.
struct FieldValue {
  enum Kind { Absent, Text, Number, Integer, Boolean, Classification } kind = Absent;
  const char *text = nullptr; // Text: the bytes, valid while the record is
  size_t size = 0;
  double number = 0.0;
  long long integer = 0;
  bool boolean = false;
  const Qv_PathData *classification = nullptr;
};

// What a record's value is, as the field "measure" names it: "slack", "delay" or "offset".
const char *MeasureName(Qv_PathRecord::Measure measure);

// How many fields a path record has, the key of the i-th, and its value in a record. The last
// two are "classified" and "classification".
extern const size_t kPathFieldCount;
const char *PathFieldKey(size_t i);
FieldValue PathField(const Qv_PathRecord &record, size_t i);

// The same for a constraint record.
extern const size_t kConstraintFieldCount;
const char *ConstraintFieldKey(size_t i);
FieldValue ConstraintField(const Qv_ConstraintRecord &record, size_t i);

// A classification's flags in their declared order: how many, the name of the i-th, and whether
// it is set.
extern const size_t kPathFlagCount;
const char *PathFlagName(size_t i);
bool PathFlagIsSet(const Qv_PathData &path, size_t i);

// A number that reads back to the same double, in as few digits as that takes ("-0.318",
// "4"); "nan", "inf" and "-inf" for the others. JSON output quotes those.
void AppendShortestNumber(std::string &out, double value);

// A field's JSON value: null, a string, a number ("nan", "inf" or "-inf" as a string), true or
// false, or a classification.
void AppendJsonField(std::string &out, const FieldValue &value);

// The record as one JSON object, keys in their order.
void AppendJsonPathRecord(std::string &out, const Qv_PathRecord &record);
void AppendJsonConstraintRecord(std::string &out, const Qv_ConstraintRecord &record);

// The JSON object describing a classified path: its set flags by name in declared order, the two
// percentages, and the cross-clock, high-net-delay and high-fanout records (null when absent).
// Numbers have 17 significant digits, as in the events output, or with `shortest` as few as
// read back to the same double.
void AppendJsonPath(std::string &out, const Qv_PathData &path, bool shortest = false);

// The names of a classification's set flags, in declared order, separated by `separator`.
void AppendFlagNames(std::string &out, const Qv_PathData &path, char separator);
