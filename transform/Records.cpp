// The timing data beside the text. A sink that also derives from Qv_RecordSink receives, for
// each listing, a record filled by the very lines that print it (the frame's line writers in
// report/paths/PathFrame.cpp set the record's field of each value they print), for each
// constraint what its banner and listings showed, and at the end the report's totals. Without
// such a sink nothing here does any work.
#include <cmath>
#include <cstring>
#include <string>

#include "Qv_TransformXml.h"

namespace {

// A headline's label as a record names it: "Slack (setup path): " is "Slack (setup path)".
std::string LabelText(const char *label) {
  std::string text(label);
  while (!text.empty() && (text.back() == ' ' || text.back() == ':'))
    text.pop_back();
  return text;
}

// What a headline's figure is, by its label's first word; a hold violation is a slack.
Qv_PathRecord::Measure MeasureOf(const char *label) {
  if (std::strncmp(label, "Delay", 5) == 0)
    return Qv_PathRecord::Measure::Delay;
  if (std::strncmp(label, "Offset", 6) == 0)
    return Qv_PathRecord::Measure::Offset;
  return Qv_PathRecord::Measure::Slack;
}

// Counts a listed slack into a worst slack and a total of the negative ones. The total is kept
// to 1e-9 ns: slacks are printed to the picosecond, and a sum of them should not carry the
// binary noise of its additions (-0.41000000000000003).
void AddSlack(double slack, std::optional<double> &worst, double &totalNegative) {
  if (std::isnan(slack))
    return;
  if (!worst || slack < *worst)
    worst = slack;
  if (slack < 0.0)
    totalNegative = std::round((totalNegative + slack) * 1e9) / 1e9;
}

} // namespace

void Qv_TransformXml::BeginPathRecord(const Xml_Node &path) {
  m_inListing = m_records != nullptr;
  if (!m_inListing)
    return;
  m_pathRecord = Qv_PathRecord();
  m_pathRecord.ordinal = ++m_listings;
  m_pathRecord.listing = path.name();
  if (m_inConstraint)
    m_pathRecord.constraint = m_constraintRecord.name;
  m_pathClassification.reset();
}

void Qv_TransformXml::RecordHeadline(const char *label, double value) {
  if (!Recording())
    return;
  m_pathRecord.headline = LabelText(label);
  m_pathRecord.value = value;
  m_pathRecord.measure = MeasureOf(label);
}

void Qv_TransformXml::EndPathRecord() {
  if (!Recording())
    return;
  m_inListing = false;
  Qv_PathRecord &path = m_pathRecord;
  if (m_pathClassification)
    path.classification = &*m_pathClassification;

  ++m_totals.pathsListed;
  m_totals.failingPaths += path.failing;
  const bool slack = path.value && path.measure == Qv_PathRecord::Measure::Slack;
  if (slack)
    AddSlack(*path.value, m_totals.worstSlack, m_totals.totalNegativeSlack);
  if (m_inConstraint) {
    Qv_ConstraintRecord &constraint = m_constraintRecord;
    ++constraint.pathsListed;
    constraint.failingPaths += path.failing;
    if (slack)
      AddSlack(*path.value, constraint.worstSlack, constraint.totalNegativeSlack);
    if (!constraint.requirement)
      constraint.requirement = path.requirement;
  }
  m_records->AddPathRecord(path);
  path.classification = nullptr;
  m_pathClassification.reset();
}

void Qv_TransformXml::BeginConstraintRecord(const StringBase &name) {
  EndConstraintRecord();
  if (!m_records)
    return;
  m_inConstraint = true;
  m_constraintRecord = Qv_ConstraintRecord();
  m_constraintRecord.name = name.str();
}

void Qv_TransformXml::EndConstraintRecord() {
  if (!m_records || !m_inConstraint)
    return;
  m_inConstraint = false;
  ++m_totals.constraints;
  m_totals.constraintsMet += m_constraintRecord.met;
  m_records->AddConstraintRecord(m_constraintRecord);
}

void Qv_TransformXml::EndRecords(bool complete) {
  if (!m_records)
    return;
  EndConstraintRecord();
  m_records->EndReport(m_totals, complete);
}
