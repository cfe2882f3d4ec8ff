#include "Summary.h"

#include <algorithm>
#include <cmath>

namespace qvpy {

void SummarySink::AddConstraintRecord(const Qv_ConstraintRecord &constraint) {
  m_constraints.push_back(constraint);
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
  const KeptPath probe{*path.value, path.ordinal, PathRow()};
  if (m_worst.size() == m_top && !(probe < m_worst.front()))
    return;
  if (m_worst.size() == m_top) {
    std::pop_heap(m_worst.begin(), m_worst.end());
    m_worst.pop_back();
  }
  m_worst.push_back(KeptPath{*path.value, path.ordinal, PathRow(path)});
  std::push_heap(m_worst.begin(), m_worst.end());
}

void SummarySink::EndReport(const Qv_ReportTotals &totals, bool) {
  m_totals = totals;
  m_ended = true;
}

py::dict SummarySink::Document() {
  py::dict document;
  document["complete"] = py::bool_(m_ended);

  py::dict header;
  header["design"] = OptionalText(m_header.design);
  header["device"] = OptionalText(m_header.device);
  header["package"] = OptionalText(m_header.package);
  header["speed"] = OptionalText(m_header.speed);
  header["report_kind"] = OptionalText(m_header.reportKind);
  document["header"] = header;

  const Qv_ReportTotals &t = m_totals;
  py::dict totals;
  totals["timing_errors"] =
      t.timingErrors ? py::object(py::int_(*t.timingErrors)) : py::object(py::none());
  totals["timing_score"] = Number(t.timingScore);
  totals["constraints_met"] = py::int_(t.constraintsMet);
  // The report's own compliance count where it gives one, else the banners with errors.
  totals["constraints_not_met"] =
      t.constraintsNotMet ? py::int_(*t.constraintsNotMet)
                          : py::int_(static_cast<long long>(t.constraints - t.constraintsMet));
  totals["paths_listed"] = py::int_(t.pathsListed);
  totals["failing_paths"] = py::int_(t.failingPaths);
  totals["worst_slack"] = Number(t.worstSlack);
  totals["total_negative_slack"] = py::float_(t.totalNegativeSlack);
  document["totals"] = totals;

  py::list constraints;
  for (const Qv_ConstraintRecord &constraint : m_constraints)
    constraints.append(ConstraintFields(constraint));
  document["constraints"] = constraints;

  py::list clockPairs;
  for (const auto &[names, pair] : m_clockPairs) {
    py::dict row;
    row["source_clock"] = OptionalText(names.first);
    row["destination_clock"] = OptionalText(names.second);
    row["worst_slack"] = Number(pair.worstSlack);
    row["paths_listed"] = py::int_(pair.pathsListed);
    row["failing_paths"] = py::int_(pair.failingPaths);
    clockPairs.append(row);
  }
  document["clock_pairs"] = clockPairs;

  std::sort(m_worst.begin(), m_worst.end());
  py::list worst;
  for (const KeptPath &kept : m_worst)
    worst.append(PathFieldsAsJson(kept.row));
  document["worst_paths"] = worst;
  return document;
}

} // namespace qvpy
