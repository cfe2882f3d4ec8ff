// qvreport.summary(): the document of `qv-report --format summary` as Python dicts and lists:
// header, totals, constraints, clock pairs and the worst paths, with the same keys in the same
// order and the same values (JSON null is None; "nan" and "inf" are floats).
#pragma once

#include "Qv_DisplayXml.h"
#include "ReportSummary.h"
#include "Values.h"

namespace qvpy {

// Gathers what the summary shows while the report is formatted, without the GIL (as --format
// summary does, outputs/ReportSummary.h); memory grows with the constraints and clock pairs of
// the report and the `top` paths kept, never with the listings.
class SummarySink : public Qv_DisplayXml, public ReportSummary {
public:
  explicit SummarySink(size_t top) : ReportSummary(top) {}

  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}

  // The document, once Format() has returned true. Needs the GIL.
  py::dict Document() const;
};

} // namespace qvpy
