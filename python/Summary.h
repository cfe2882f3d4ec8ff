// qvreport.summary(): the document of `qv-report --format summary` as Python dicts and lists:
// header, totals, constraints, clock pairs and the worst paths, with the same keys in the same
// order and the same values (JSON null is None; "nan" and "inf" are floats).
#pragma once

#include "Qv_DisplayXml.h"
#include "Qv_Records.h"
#include "ReportSummary.h"
#include "Values.h"

namespace qvpy {

// Gathers what the summary shows while the report is formatted, without the GIL (as --format
// summary does, outputs/ReportSummary.h); memory grows with the constraints and clock pairs of
// the report and the `top` paths kept, never with the listings.
class SummarySink : public Qv_DisplayXml, public Qv_RecordSink {
public:
  explicit SummarySink(size_t top) : m_summary(top) {}

  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void AddHeaderRecord(const Qv_HeaderRecord &header) override { m_summary.AddHeader(header); }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override {
    m_summary.AddConstraint(constraint);
  }
  void AddPathRecord(const Qv_PathRecord &path) override { m_summary.AddPath(path); }
  void EndReport(const Qv_ReportTotals &totals, bool) override { m_summary.End(totals); }

  // The document, once Format() has returned true. Needs the GIL.
  py::dict Document() const;

private:
  ReportSummary m_summary;
};

} // namespace qvpy
