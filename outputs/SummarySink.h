// --format summary: one JSON document for dashboards and CI, written when the report ends:
//
//   {"complete":true,
//    "header":{"design":...,"device":...,"package":...,"speed":...,"report_kind":...},
//    "totals":{"timing_errors":...,"timing_score":...,"constraints_met":...,
//              "constraints_not_met":...,"paths_listed":...,"failing_paths":...,
//              "worst_slack":...,"total_negative_slack":...},
//    "constraints":[{"name":...,"requirement":...,"worst_slack":...,"errors":...,"met":...,
//                    "paths_listed":...,"total_negative_slack":...,...}, ...],
//    "clock_pairs":[{"source_clock":...,"destination_clock":...,"worst_slack":...,
//                    "paths_listed":...,"failing_paths":...}, ...],
//    "worst_paths":[<path record as --format paths writes it>, ...]}
//
// Memory grows with the constraints and clock pairs of the report and the paths kept as worst,
// never with the listings.
#pragma once

#include "OutputSink.h"
#include "ReportSummary.h"

class SummarySink : public OutputSink, public ReportSummary {
public:
  // top: how many of the worst paths the document lists.
  SummarySink(OutputFile &out, size_t top) : ReportSummary(top), m_out(out) {}
  // The report text is not written (the library's default would print it).
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void Finish(bool complete) override;

private:
  OutputFile &m_out;
};
