// What --format summary (and the Python module's summary()) reports, gathered from the records
// as they arrive (a sink derives from it to receive them): the header, every constraint, each clock
// pair's counts and worst slack, the `top` listed paths of lowest slack, and the totals. Memory
// grows with the constraints and clock pairs of the report and the paths kept, never with the
// listings.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Qv_PathData.h"
#include "Qv_Records.h"

class ReportSummary : public Qv_RecordSink {
public:
  struct ClockPair {
    std::optional<double> worstSlack;
    unsigned long long pathsListed = 0;
    unsigned long long failingPaths = 0;
  };
  // Source and destination clock; either may be absent.
  using ClockNames = std::pair<std::optional<std::string>, std::optional<std::string>>;

  // top: how many of the worst paths are kept.
  explicit ReportSummary(size_t top) : m_top(top) {}

  void AddHeaderRecord(const Qv_HeaderRecord &header) override { m_header = header; }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override {
    m_constraints.push_back(constraint);
  }
  void AddPathRecord(const Qv_PathRecord &path) override;
  void EndReport(const Qv_ReportTotals &totals, bool) override {
    m_totals = totals;
    m_ended = true;
  }

  const Qv_HeaderRecord &Header() const { return m_header; }
  const Qv_ReportTotals &Totals() const { return m_totals; }
  // Whether the report's totals came (the report was read to its end).
  bool Ended() const { return m_ended; }
  // The report's own compliance count where it gives one, else the banners with errors.
  long long ConstraintsNotMet() const;
  const std::vector<Qv_ConstraintRecord> &Constraints() const { return m_constraints; }
  const std::map<ClockNames, ClockPair> &ClockPairs() const { return m_clockPairs; }
  // The kept paths, worst first (lowest slack, then report order); their classifications point
  // into this summary.
  std::vector<Qv_PathRecord> WorstPaths() const;

private:
  // A path kept as one of the worst, with a classification of its own (the record's pointer
  // lives only for the call that delivers it).
  struct KeptPath {
    double slack;
    unsigned long long ordinal;
    Qv_PathRecord record;
    std::optional<Qv_PathData> classification;
    bool operator<(const KeptPath &other) const {
      return slack < other.slack || (slack == other.slack && ordinal < other.ordinal);
    }
  };

  size_t m_top;
  Qv_HeaderRecord m_header;
  std::vector<Qv_ConstraintRecord> m_constraints;
  std::map<ClockNames, ClockPair> m_clockPairs;
  std::vector<KeptPath> m_worst; // a heap, the best of the kept on top
  Qv_ReportTotals m_totals;
  bool m_ended = false;
};
