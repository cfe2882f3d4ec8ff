/*
 * Passes each record event on to the wrapped output only when that output also has the record
 * interface, and sets the violation flag from the totals in EndReport either way.
 */
#include "ViolationGate.h"

// The dynamic_cast yields null for an output that is not a Qv_RecordSink, which turns the record
// calls below into no-ops.
ViolationGate::ViolationGate(std::unique_ptr<OutputSink> output)
    : m_output(std::move(output)), m_records(dynamic_cast<Qv_RecordSink *>(m_output.get())) {}

void ViolationGate::AddHeaderRecord(const Qv_HeaderRecord &header) {
  if (m_records)
    m_records->AddHeaderRecord(header);
}

void ViolationGate::AddConstraintRecord(const Qv_ConstraintRecord &constraint) {
  if (m_records)
    m_records->AddConstraintRecord(constraint);
}

void ViolationGate::AddPathRecord(const Qv_PathRecord &path) {
  if (m_records)
    m_records->AddPathRecord(path);
}

void ViolationGate::EndReport(const Qv_ReportTotals &totals, bool complete) {
  // The report's own counts where it gives them, and what its banners and listings showed.
  m_violated = totals.timingErrors.value_or(0) > 0 || totals.constraintsNotMet.value_or(0) > 0 ||
               totals.constraintsMet < totals.constraints || totals.failingPaths > 0;
  if (m_records)
    m_records->EndReport(totals, complete);
}
