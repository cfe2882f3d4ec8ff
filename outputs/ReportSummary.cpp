/*
 * Gathers per-clock-pair counts and a bounded set of worst-slack paths as path records arrive, and
 * hands the kept paths back sorted. AddPathRecord updates the pair map for any record that names a
 * clock. It then keeps only present, non-NaN slack values in a heap capped at `top` entries.
 * WorstPaths copies and sorts that heap, pointing each result at the classification stored beside
 * it, so those pointers depend on this summary.
 */
#include "ReportSummary.h"

#include <algorithm>
#include <cmath>

void ReportSummary::AddPathRecord(const Qv_PathRecord &path) {
  const std::optional<std::string> source =
      path.sourceClock ? std::optional<std::string>(path.sourceClock->name) : std::nullopt;
  const std::optional<std::string> destination =
      path.destinationClock ? std::optional<std::string>(path.destinationClock->name)
                            : std::nullopt;
  // Only a present, non-NaN slack counts toward a pair's worst slack and the kept paths; a NaN
  // would break the ordering the heap relies on.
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
  // The worst `top` slacks, kept in a heap whose top is the best of them; a path that would
  // not stay is not copied.
  KeptPath kept{*path.value, path.ordinal, Qv_PathRecord(), std::nullopt};
  // With the heap full, a path not strictly below the best kept one (the heap's front) is dropped
  // before any copy. For example, with kept slacks -0.5 and -0.2, a new -0.2 with a later ordinal
  // is not less than the front, so it is dropped.
  if (m_worst.size() == m_top && !(kept < m_worst.front()))
    return;
  kept.record = path;
  // The delivered classification pointer is valid only during this call, so it is cleared and the
  // classification copied into the kept entry instead.
  kept.record.classification = nullptr;
  if (path.classification)
    kept.classification = *path.classification;
  // Evicts the best of the kept paths to make room for the new one.
  if (m_worst.size() == m_top) {
    std::pop_heap(m_worst.begin(), m_worst.end());
    m_worst.pop_back();
  }
  m_worst.push_back(std::move(kept));
  std::push_heap(m_worst.begin(), m_worst.end());
}

// Without the report's own count, it is derived as constraints minus met: 12 constraints and 9 met
// give 3.
long long ReportSummary::ConstraintsNotMet() const {
  return m_totals.constraintsNotMet
             ? *m_totals.constraintsNotMet
             : static_cast<long long>(m_totals.constraints - m_totals.constraintsMet);
}

std::vector<Qv_PathRecord> ReportSummary::WorstPaths() const {
  std::vector<const KeptPath *> sorted;
  for (const KeptPath &kept : m_worst)
    sorted.push_back(&kept);
  std::sort(sorted.begin(), sorted.end(),
            [](const KeptPath *a, const KeptPath *b) { return *a < *b; });
  std::vector<Qv_PathRecord> paths;
  for (const KeptPath *kept : sorted) {
    paths.push_back(kept->record);
    // Reattaches the pointer to the copy held in m_worst; it stays valid only while m_worst is
    // unchanged.
    if (kept->classification)
      paths.back().classification = &*kept->classification;
  }
  return paths;
}
