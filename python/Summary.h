// qvreport.summary(): the document of `qv-report --format summary` as Python dicts and lists:
// header, totals, constraints, clock pairs and the worst paths, with the same keys in the same
// order and the same values (JSON null is None; "nan" and "inf" are floats).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Qv_DisplayXml.h"
#include "Qv_Records.h"
#include "Values.h"

namespace qvpy {

// Collects what the summary shows while the report is formatted, without the GIL; memory grows
// with the constraints and clock pairs of the report and the `top` paths kept, never with the
// listings.
class SummarySink : public Qv_DisplayXml, public Qv_RecordSink {
public:
  explicit SummarySink(size_t top) : m_top(top) {}

  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void AddHeaderRecord(const Qv_HeaderRecord &header) override { m_header = header; }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override;
  void AddPathRecord(const Qv_PathRecord &path) override;
  void EndReport(const Qv_ReportTotals &totals, bool complete) override;

  // The document, once Format() has returned true. Needs the GIL.
  py::dict Document();

private:
  struct ClockPair {
    std::optional<double> worstSlack;
    unsigned long long pathsListed = 0;
    unsigned long long failingPaths = 0;
  };
  // A path kept as one of the worst, ordered by slack, then by ordinal.
  struct KeptPath {
    double slack;
    unsigned long long ordinal;
    PathRow row;
    bool operator<(const KeptPath &other) const {
      return slack < other.slack || (slack == other.slack && ordinal < other.ordinal);
    }
  };
  using ClockNames = std::pair<std::optional<std::string>, std::optional<std::string>>;

  size_t m_top;
  Qv_HeaderRecord m_header;
  std::vector<Qv_ConstraintRecord> m_constraints;
  std::map<ClockNames, ClockPair> m_clockPairs;
  std::vector<KeptPath> m_worst; // a heap, the best of the kept on top
  Qv_ReportTotals m_totals;
  bool m_ended = false;
};

} // namespace qvpy
