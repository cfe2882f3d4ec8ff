// The fields of a path record as the record outputs write them (--format paths, csv and
// summary's worst paths): one list of keys, in one order, each with its value read from the
// record, so that JSON and CSV can never disagree on what a column holds. The same file writes a
// classification (Qv_PathData) as JSON, for these outputs and the events.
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

// How many fields a path record has, the key of the i-th, and its value in a record.
extern const size_t kPathFieldCount;
const char *PathFieldKey(size_t i);
FieldValue PathField(const Qv_PathRecord &record, size_t i);

// A number that reads back to the same double, in as few digits as that takes ("-0.318",
// "4"); "nan", "inf" and "-inf" for the others. JSON output quotes those.
void AppendShortestNumber(std::string &out, double value);

// The record as one JSON object, keys in their order.
void AppendJsonPathRecord(std::string &out, const Qv_PathRecord &record);

// The JSON object describing a classified path: its set flags by name in declared order, the two
// percentages, and the cross-clock, high-net-delay and high-fanout records (null when absent).
// Numbers have 17 significant digits, as in the events output, or with `shortest` as few as
// read back to the same double.
void AppendJsonPath(std::string &out, const Qv_PathData &path, bool shortest = false);

// The names of a classification's set flags, in declared order, separated by `separator`.
void AppendFlagNames(std::string &out, const Qv_PathData &path, char separator);
