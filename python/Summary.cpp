/*
 * Converts what SummarySink gathered during formatting into the summary document of nested dicts
 * and lists. Each part is inserted in the order header, totals, constraints, clock pairs, worst
 * paths, so the dict keeps that key order.
 */
#include "Summary.h"

namespace qvpy {

py::dict SummarySink::Document() const {
  py::dict document;
  document["complete"] = py::bool_(Ended());

  const Qv_HeaderRecord &h = Header();
  py::dict header;
  header["design"] = OptionalText(h.design);
  header["device"] = OptionalText(h.device);
  header["package"] = OptionalText(h.package);
  header["speed"] = OptionalText(h.speed);
  header["report_kind"] = OptionalText(h.reportKind);
  document["header"] = header;

  const Qv_ReportTotals &t = Totals();
  py::dict totals;
  // An absent timing error count becomes None, not 0.
  totals["timing_errors"] =
      t.timingErrors ? py::object(py::int_(*t.timingErrors)) : py::object(py::none());
  totals["timing_score"] = Number(t.timingScore);
  totals["constraints_met"] = py::int_(t.constraintsMet);
  totals["constraints_not_met"] = py::int_(ConstraintsNotMet());
  totals["paths_listed"] = py::int_(t.pathsListed);
  totals["failing_paths"] = py::int_(t.failingPaths);
  totals["worst_slack"] = Number(t.worstSlack);
  // total_negative_slack is a plain double and is always a float, whereas worst_slack may be None.
  totals["total_negative_slack"] = py::float_(t.totalNegativeSlack);
  document["totals"] = totals;

  py::list constraints;
  for (const Qv_ConstraintRecord &constraint : Constraints())
    constraints.append(ConstraintFields(constraint));
  document["constraints"] = constraints;

  py::list clockPairs;
  // Each clock pair is keyed by its source and destination names, either of which may be absent
  // and become None.
  for (const auto &[names, pair] : ClockPairs()) {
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
  for (const Qv_PathRecord &path : WorstPaths())
    worst.append(PathFieldsAsJson(PathRow(path)));
  document["worst_paths"] = worst;
  return document;
}

} // namespace qvpy
