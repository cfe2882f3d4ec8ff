// The JSON document of qv-report compare; its keys are listed in CompareWriters.h.
#include <cmath>

#include "CompareWriters.h"
#include "Escaping.h"
#include "PathFields.h"

namespace {

// A value becomes a quoted and escaped JSON string; nullopt becomes a bare null.
void Text(std::string &out, const std::optional<std::string_view> &text) {
  if (text)
    AppendJsonString(out, text->data(), text->size());
  else
    out += "null";
}

void Number(std::string &out, const std::optional<double> &value) {
  if (!value) {
    out += "null";
  } else if (std::isfinite(*value)) {
    AppendShortestNumber(out, *value);
  } else {
    out += '"';
    AppendShortestNumber(out, *value);
    out += '"';
  }
}

void Key(std::string &out, const char *key) {
  out += '"';
  out += key;
  out += "\":";
}

// {"old":...,"new":...,"change":...}; a count's change too, which is exact.
void Values(std::string &out, const Pair &values, bool change = true) {
  out += "{\"old\":";
  Number(out, values.oldValue);
  out += ",\"new\":";
  Number(out, values.newValue);
  // The errors object passes false, so it carries only old and new.
  if (change) {
    out += ",\"change\":";
    Number(out, Change(values));
  }
  out += '}';
}

// Gives null when the constraint is missing from that side, since met[s] then comes from no
// report.
void Truth(std::string &out, const ConstraintRow &row, Side side) {
  const size_t s = static_cast<size_t>(side);
  out += !row.present[s] ? "null" : row.met[s] ? "true" : "false";
}

const char *StatusKey(ConstraintRow::Status status) {
  // Each status returns from inside the switch. OnlyInNew breaks out to the final return, so the
  // function ends in a return on every path.
  switch (status) {
  case ConstraintRow::Status::NewlyFailing:
    return "newly_failing";
  case ConstraintRow::Status::Failing:
    return "failing";
  case ConstraintRow::Status::Fixed:
    return "fixed";
  case ConstraintRow::Status::Met:
    return "met";
  case ConstraintRow::Status::OnlyInOld:
    return "only_in_old";
  case ConstraintRow::Status::OnlyInNew:
    break;
  }
  return "only_in_new";
}

const char *StatusKey(PathRow::Status status) {
  switch (status) {
  case PathRow::Status::NewFailure:
    return "new_failure";
  case PathRow::Status::Worse:
    return "worse";
  case PathRow::Status::Fixed:
    break;
  }
  return "fixed";
}

// The view borrows the header's string, so it is valid only while the header lives.
std::optional<std::string_view> View(const std::optional<std::string> &text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

void Report(std::string &out, const Comparison &comparison, Side side) {
  const Qv_HeaderRecord &header = comparison.Header(side);
  out += "{\"file\":";
  Text(out, std::string_view(comparison.File(side)));
  // Key and field-pointer pairs let one loop write every header field. Each field is preceded by a
  // comma, since "file" always comes first.
  const std::pair<const char *, const std::optional<std::string> *> fields[] = {
      {"design", &header.design},
      {"device", &header.device},
      {"package", &header.package},
      {"speed", &header.speed},
      {"report_kind", &header.reportKind}};
  for (const auto &[key, value] : fields) {
    out += ',';
    Key(out, key);
    Text(out, View(*value));
  }
  out += '}';
}

void Strings(std::string &out, const std::vector<std::string> &strings) {
  out += '[';
  // Every element except the first is preceded by a comma.
  for (size_t i = 0; i < strings.size(); ++i) {
    if (i)
      out += ',';
    AppendJsonString(out, strings[i]);
  }
  out += ']';
}

// An array of one object per row, each on its own line; the rows are written as they are made.
template <typename Row, typename Append>
void Rows(std::string &out, OutputFile &file, const std::vector<Row> &rows, Append append) {
  out += '[';
  for (size_t i = 0; i < rows.size(); ++i) {
    out += i ? ",\n  " : "\n  ";
    append(rows[i]);
    // Once the text reaches the buffer size, it is written to the file and cleared, so memory
    // stays near one buffer however many rows there are. The append lambdas write into this same
    // string.
    if (out.size() >= OutputFile::kBufferSize) {
      file.Write(out);
      out.clear();
    }
  }
  out += ']';
}

} // namespace

// Builds the document in out, with the top-level keys in the order the header lists and separated
// by ",\n". The row arrays flush as they grow, and the final Write sends whatever remains.
void WriteCompareJson(const Comparison &comparison, OutputFile &file) {
  const NameTable &names = comparison.Names();
  std::string out = "{";
  Key(out, "old");
  Report(out, comparison, Side::Old);
  out += ",\n";
  Key(out, "new");
  Report(out, comparison, Side::New);
  out += ",\n";
  Key(out, "warnings");
  Strings(out, comparison.Warnings());
  out += ",\n";
  Key(out, "tolerance");
  Number(out, comparison.Tolerance());
  out += ",\n";
  Key(out, "regression");
  // Derived from the regressions list, so "regression" is true exactly when "regressions" is
  // non-empty.
  out += comparison.Regressions().empty() ? "false" : "true";
  out += ",\n";
  Key(out, "regressions");
  Strings(out, comparison.Regressions());
  out += ",\n";

  Key(out, "totals");
  out += '{';
  // Places a comma between the totals entries but not before the first.
  bool first = true;
  for (const TotalRow &row : comparison.Totals()) {
    if (!first)
      out += ',';
    first = false;
    Key(out, row.key);
    Values(out, row.values);
  }
  out += "},\n";

  Key(out, "constraints");
  Rows(out, file, comparison.Constraints(), [&](const ConstraintRow &row) {
    out += "{\"name\":";
    Text(out, names.Name(row.name));
    out += ",\"status\":\"";
    out += StatusKey(row.status);
    out += "\",\"requirement\":";
    Number(out, row.requirement);
    out += ",\"worst_slack\":";
    Values(out, row.worstSlack);
    out += ",\"errors\":";
    Values(out, row.errors, false);
    out += ",\"met\":{\"old\":";
    Truth(out, row, Side::Old);
    out += ",\"new\":";
    Truth(out, row, Side::New);
    out += "}}";
  });
  out += ",\n";

  Key(out, "clock_pairs");
  Rows(out, file, comparison.ClockPairs(), [&](const ClockPairRow &row) {
    out += "{\"source_clock\":";
    // Clock and path names can be kAbsent, so they go through OptionalName, whose result Text
    // writes as null when empty.
    Text(out, names.OptionalName(row.source));
    out += ",\"destination_clock\":";
    Text(out, names.OptionalName(row.destination));
    out += ",\"worst_slack\":";
    Values(out, row.worstSlack);
    out += '}';
  });
  out += ",\n";

  Key(out, "paths");
  Rows(out, file, comparison.Paths(), [&](const PathRow &row) {
    out += "{\"status\":\"";
    out += StatusKey(row.status);
    out += "\",\"constraint\":";
    Text(out, names.OptionalName(row.constraint));
    out += ",\"source\":";
    Text(out, names.OptionalName(row.source));
    out += ",\"destination\":";
    Text(out, names.OptionalName(row.destination));
    out += ",\"slack\":";
    Values(out, row.slack);
    out += '}';
  });
  out += ",\n";
  Key(out, "paths_still_failing");
  // Paths failing on both sides without getting worse are not rows, so only their count appears.
  out += std::to_string(comparison.PathsStillFailing());
  out += "}\n";
  file.Write(out);
}
