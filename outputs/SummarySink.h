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

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "OutputSink.h"
#include "Qv_Records.h"

class SummarySink : public OutputSink, public Qv_RecordSink {
public:
  // top: how many of the worst paths the document lists.
  SummarySink(OutputFile &out, size_t top) : m_out(out), m_top(top) {}
  // The report text is not written (the library's default would print it).
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void AddHeaderRecord(const Qv_HeaderRecord &header) override { m_header = header; }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override;
  void AddPathRecord(const Qv_PathRecord &path) override;
  void EndReport(const Qv_ReportTotals &totals, bool complete) override;
  void Finish(bool complete) override;

private:
  struct ClockPair {
    std::optional<double> worstSlack;
    unsigned long long pathsListed = 0;
    unsigned long long failingPaths = 0;
  };
  // A path kept as one of the worst: its slack and ordinal order it, its JSON is written.
  struct KeptPath {
    double slack;
    unsigned long long ordinal;
    std::string json;
    bool operator<(const KeptPath &other) const {
      return slack < other.slack || (slack == other.slack && ordinal < other.ordinal);
    }
  };

  OutputFile &m_out;
  size_t m_top;
  Qv_HeaderRecord m_header;
  std::string m_constraints; // the JSON objects of the constraints so far, comma-separated
  using ClockNames = std::pair<std::optional<std::string>, std::optional<std::string>>;
  std::map<ClockNames, ClockPair> m_clockPairs;
  std::vector<KeptPath> m_worst; // a heap, the best of the kept on top
  Qv_ReportTotals m_totals;
  bool m_ended = false;
};
