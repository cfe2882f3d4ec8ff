/*
 * Serialises the gathered summary into one JSON document when the report finishes. A small
 * JsonObject helper writes "key":value pairs, opening its brace on construction and closing it in
 * its destructor. Each nested object therefore sits in its own scope, so that it closes before the
 * enclosing object writes its next key. Finish emits the header, totals, constraints, clock pairs
 * and worst paths in a fixed order into one string, and writes that string once.
 */
#include "SummarySink.h"

#include <algorithm>
#include <cmath>

#include "Escaping.h"
#include "PathFields.h"

namespace {

// Writes "key":value pairs of one JSON object.
class JsonObject {
public:
  // `separator` goes between two pairs: the document puts each of its pairs on a line.
  explicit JsonObject(std::string &out, const char *separator = ",")
      : m_out(out), m_separator(separator) {
    m_out += '{';
  }
  ~JsonObject() { m_out += '}'; }

  void Text(const char *key, const std::optional<std::string> &value) {
    Key(key);
    if (value)
      AppendJsonString(m_out, *value);
    else
      m_out += "null";
  }
  void Number(const char *key, const std::optional<double> &value) {
    Key(key);
    if (!value) {
      m_out += "null";
    } else if (std::isfinite(*value)) {
      AppendShortestNumber(m_out, *value);
    } else {
      m_out += '"';
      AppendShortestNumber(m_out, *value);
      m_out += '"';
    }
  }
  void Integer(const char *key, const std::optional<long long> &value) {
    Key(key);
    m_out += value ? std::to_string(*value) : "null";
  }
  void Boolean(const char *key, bool value) {
    Key(key);
    m_out += value ? "true" : "false";
  }
  // A key whose value the caller writes.
  void Key(const char *key) {
    // The first pair gets no separator; each later pair is preceded by it.
    if (m_fields++)
      m_out += m_separator;
    m_out += '"';
    m_out += key;
    m_out += "\":";
  }

private:
  std::string &m_out;
  const char *m_separator;
  int m_fields = 0;
};

// Wraps a count as an always-present optional so that Integer writes its digits, never null.
std::optional<long long> Count(unsigned long long count) { return static_cast<long long>(count); }

} // namespace

void SummarySink::Finish(bool complete) {
  std::string out;
  {
    JsonObject document(out, ",\n");
    // True only when the caller reports completion and the report's totals actually arrived.
    document.Boolean("complete", complete && Ended());
    // The header object lives in an inner scope so that its destructor writes the closing brace
    // before the document's next key.
    document.Key("header");
    {
      const Qv_HeaderRecord &h = Header();
      JsonObject header(out);
      header.Text("design", h.design);
      header.Text("device", h.device);
      header.Text("package", h.package);
      header.Text("speed", h.speed);
      header.Text("report_kind", h.reportKind);
    }
    document.Key("totals");
    {
      const Qv_ReportTotals &t = Totals();
      JsonObject totals(out);
      totals.Integer("timing_errors", t.timingErrors);
      totals.Number("timing_score", t.timingScore);
      totals.Integer("constraints_met", Count(t.constraintsMet));
      // Uses the derived count, so this field is filled even when the report states none.
      totals.Integer("constraints_not_met", ConstraintsNotMet());
      totals.Integer("paths_listed", Count(t.pathsListed));
      totals.Integer("failing_paths", Count(t.failingPaths));
      totals.Number("worst_slack", t.worstSlack);
      totals.Number("total_negative_slack", t.totalNegativeSlack);
    }
    document.Key("constraints");
    out += '[';
    const std::vector<Qv_ConstraintRecord> &constraints = Constraints();
    for (size_t i = 0; i < constraints.size(); ++i) {
      // Each array element starts on its own indented line; an empty array stays "[]".
      out += i ? ",\n  " : "\n  ";
      AppendJsonConstraintRecord(out, constraints[i]);
    }
    out += ']';
    document.Key("clock_pairs");
    out += '[';
    bool first = true;
    for (const auto &[names, pair] : ClockPairs()) {
      out += first ? "\n  " : ",\n  ";
      first = false;
      JsonObject row(out);
      row.Text("source_clock", names.first);
      row.Text("destination_clock", names.second);
      row.Number("worst_slack", pair.worstSlack);
      row.Integer("paths_listed", Count(pair.pathsListed));
      row.Integer("failing_paths", Count(pair.failingPaths));
    }
    out += ']';
    document.Key("worst_paths");
    // The returned copies hold classification pointers into this summary; they are used here
    // before Finish returns.
    const std::vector<Qv_PathRecord> worst = WorstPaths();
    out += '[';
    for (size_t i = 0; i < worst.size(); ++i) {
      out += i ? ",\n  " : "\n  ";
      AppendJsonPathRecord(out, worst[i]);
    }
    out += ']';
  }
  // The document's closing brace was written when the scope above ended, so the newline follows
  // it.
  out += '\n';
  m_out.Write(out);
}
