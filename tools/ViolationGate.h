// --fail-on-violation: a sink in front of the output's own that passes every call on and watches
// the report's totals, so the program can tell whether timing was met whatever it writes.
#pragma once

#include <memory>

#include "OutputSink.h"
#include "Qv_Records.h"

class ViolationGate : public OutputSink, public Qv_RecordSink {
public:
  explicit ViolationGate(std::unique_ptr<OutputSink> output);

  void AddText(const StringBase &text) override { m_output->AddText(text); }
  void AddLink(const StringBase &target, const StringBase &text,
               const StringBase &object) override {
    m_output->AddLink(target, text, object);
  }
  void AddIndex(const StringBase &text, bool flag) override { m_output->AddIndex(text, flag); }
  void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type) override {
    m_output->AddMessageIndex(text, type);
  }
  void AppendIndex(const StringBase &text, bool flag) override {
    m_output->AppendIndex(text, flag);
  }
  void BeginSubtopic(const StringBase &title, int level, bool flag) override {
    m_output->BeginSubtopic(title, level, flag);
  }
  void AddImprovementWizard(const Qv_PathData &path) override {
    m_output->AddImprovementWizard(path);
  }
  void Finish(bool complete) override { m_output->Finish(complete); }

  void AddHeaderRecord(const Qv_HeaderRecord &header) override;
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override;
  void AddPathRecord(const Qv_PathRecord &path) override;
  void EndReport(const Qv_ReportTotals &totals, bool complete) override;

  // The report shows a timing error, an unmet constraint or a failing listed path.
  bool Violated() const { return m_violated; }

private:
  std::unique_ptr<OutputSink> m_output;
  Qv_RecordSink *m_records; // the output's own record interface, or null
  bool m_violated = false;
};
