#include "Summary.h"

namespace qvpy {

py::dict SummarySink::Document() const {
  py::dict document;
  document["complete"] = py::bool_(m_summary.Ended());

  const Qv_HeaderRecord &h = m_summary.Header();
  py::dict header;
  header["design"] = OptionalText(h.design);
  header["device"] = OptionalText(h.device);
  header["package"] = OptionalText(h.package);
  header["speed"] = OptionalText(h.speed);
  header["report_kind"] = OptionalText(h.reportKind);
  document["header"] = header;

  const Qv_ReportTotals &t = m_summary.Totals();
  py::dict totals;
  totals["timing_errors"] =
      t.timingErrors ? py::object(py::int_(*t.timingErrors)) : py::object(py::none());
  totals["timing_score"] = Number(t.timingScore);
  totals["constraints_met"] = py::int_(t.constraintsMet);
  totals["constraints_not_met"] = py::int_(m_summary.ConstraintsNotMet());
  totals["paths_listed"] = py::int_(t.pathsListed);
  totals["failing_paths"] = py::int_(t.failingPaths);
  totals["worst_slack"] = Number(t.worstSlack);
  totals["total_negative_slack"] = py::float_(t.totalNegativeSlack);
  document["totals"] = totals;

  py::list constraints;
  for (const Qv_ConstraintRecord &constraint : m_summary.Constraints())
    constraints.append(ConstraintFields(constraint));
  document["constraints"] = constraints;

  py::list clockPairs;
  for (const auto &[names, pair] : m_summary.ClockPairs()) {
    py::dict row;
    row["source_clock"] = OptionalText(names.first);
    row["destination_clock"] = OptionalText(names.second);
    row["worst_slack"] = Number(pair.worstSlack);
    row["paths_listed"] = py::int_(pair.pathsListed);
    row["failing_paths"] = py::int_(pair.failingPaths);
    clockPairs.append(row);
  }
  document["clock_pairs"] = clockPairs;

  py::list worst;
  for (const Qv_PathRecord &path : m_summary.WorstPaths())
    worst.append(PathFieldsAsJson(PathRow(path)));
  document["worst_paths"] = worst;
  return document;
}

} // namespace qvpy
