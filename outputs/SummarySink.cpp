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

std::optional<long long> Count(unsigned long long count) { return static_cast<long long>(count); }

void AppendConstraint(std::string &out, const Qv_ConstraintRecord &c) {
  JsonObject object(out);
  object.Text("name", c.name);
  object.Number("requirement", c.requirement);
  object.Number("worst_slack", c.worstSlack);
  object.Integer("errors", c.timingErrors);
  object.Boolean("met", c.met);
  object.Integer("paths_listed", Count(c.pathsListed));
  object.Number("total_negative_slack", c.totalNegativeSlack);
  object.Integer("failing_paths", Count(c.failingPaths));
  object.Text("type", c.type);
  object.Number("best_case", c.bestCase);
  object.Text("unit", c.unit);
  object.Number("items_analyzed", c.itemsAnalyzed);
  object.Text("item_noun", c.itemNoun);
  object.Integer("setup_errors", c.setupErrors);
  object.Integer("hold_errors", c.holdErrors);
}

} // namespace

void SummarySink::AddConstraintRecord(const Qv_ConstraintRecord &constraint) {
  if (!m_constraints.empty())
    m_constraints += ",\n  ";
  AppendConstraint(m_constraints, constraint);
}

void SummarySink::AddPathRecord(const Qv_PathRecord &path) {
  const std::optional<std::string> source =
      path.sourceClock ? std::optional<std::string>(path.sourceClock->name) : std::nullopt;
  const std::optional<std::string> destination =
      path.destinationClock ? std::optional<std::string>(path.destinationClock->name)
                            : std::nullopt;
  const bool slack =
      path.value && path.measure == Qv_PathRecord::Measure::Slack && !std::isnan(*path.value);
  if (source || destination) {
    ClockPair &pair = m_clockPairs[ClockNames(source, destination)];
    ++pair.pathsListed;
    pair.failingPaths += path.failing;
    if (slack && (!pair.worstSlack || *path.value < *pair.worstSlack))
      pair.worstSlack = *path.value;
  }
  if (!slack || m_top == 0)
    return;
  // The worst `top` slacks, kept in a heap whose top is the best of them.
  KeptPath kept{*path.value, path.ordinal, std::string()};
  if (m_worst.size() == m_top && !(kept < m_worst.front()))
    return;
  AppendJsonPathRecord(kept.json, path);
  if (m_worst.size() == m_top) {
    std::pop_heap(m_worst.begin(), m_worst.end());
    m_worst.pop_back();
  }
  m_worst.push_back(std::move(kept));
  std::push_heap(m_worst.begin(), m_worst.end());
}

void SummarySink::EndReport(const Qv_ReportTotals &totals, bool) {
  m_totals = totals;
  m_ended = true;
}

void SummarySink::Finish(bool complete) {
  std::string out;
  {
    JsonObject document(out, ",\n");
    document.Boolean("complete", complete && m_ended);
    document.Key("header");
    {
      JsonObject header(out);
      header.Text("design", m_header.design);
      header.Text("device", m_header.device);
      header.Text("package", m_header.package);
      header.Text("speed", m_header.speed);
      header.Text("report_kind", m_header.reportKind);
    }
    document.Key("totals");
    {
      const Qv_ReportTotals &t = m_totals;
      JsonObject totals(out);
      totals.Integer("timing_errors", t.timingErrors);
      totals.Number("timing_score", t.timingScore);
      totals.Integer("constraints_met", Count(t.constraintsMet));
      // The report's own compliance count where it gives one, else the banners with errors.
      totals.Integer("constraints_not_met",
                     t.constraintsNotMet
                         ? *t.constraintsNotMet
                         : static_cast<long long>(t.constraints - t.constraintsMet));
      totals.Integer("paths_listed", Count(t.pathsListed));
      totals.Integer("failing_paths", Count(t.failingPaths));
      totals.Number("worst_slack", t.worstSlack);
      totals.Number("total_negative_slack", t.totalNegativeSlack);
    }
    document.Key("constraints");
    out += m_constraints.empty() ? "[]" : "[\n  " + m_constraints + "]";
    document.Key("clock_pairs");
    out += '[';
    bool first = true;
    for (const auto &[names, pair] : m_clockPairs) {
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
    std::sort(m_worst.begin(), m_worst.end());
    out += '[';
    for (size_t i = 0; i < m_worst.size(); ++i)
      out += (i ? ",\n  " : "\n  ") + m_worst[i].json;
    out += ']';
  }
  out += '\n';
  m_out.Write(out);
}
