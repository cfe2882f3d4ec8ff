/*
 * Reads one report into a Comparison by running the library's XML report formatter with two local
 * handlers. RecordCollector is a display that drops all text and links and forwards each header,
 * constraint, path and totals record to the Comparison, tagged with the side it was built for.
 * MessageKeeper joins the library's messages so the caller can say which report failed. ReadReport
 * stores the file name before formatting, so File(side) is set even when reading fails.
 */
#include "ReportReader.h"

#include "Qv_FormatXmlReport.h"
#include "Qv_Records.h"

namespace {

class RecordCollector : public Qv_DisplayXml, public Qv_RecordSink {
public:
  RecordCollector(Comparison &comparison, Side side) : m_comparison(comparison), m_side(side) {}
  // Only the records count: the text (which the library's defaults would print) is dropped.
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}

  void AddHeaderRecord(const Qv_HeaderRecord &header) override {
    m_comparison.AddHeader(m_side, header);
  }
  void AddConstraintRecord(const Qv_ConstraintRecord &constraint) override {
    m_comparison.AddConstraint(m_side, constraint);
  }
  void AddPathRecord(const Qv_PathRecord &path) override { m_comparison.AddPath(m_side, path); }
  void EndReport(const Qv_ReportTotals &totals, bool) override {
    m_comparison.SetTotals(m_side, totals);
  }

private:
  Comparison &m_comparison;
  Side m_side;
};

// Keeps the library's message instead of printing it: the program says which report it is about.
class MessageKeeper : public Qv_MessageHandler {
public:
  void HandleMessage(const Qv_Message &message) override {
    if (!text.empty())
      text += "; ";
    // Each message after the first is joined with "; ", so two messages "a" and "b" come out as
    // "a; b".
    text += message.text.c_str();
  }
  std::string text;
};

} // namespace

bool ReadReport(const std::string &file, Side side, Comparison &comparison, std::string &error) {
  comparison.SetFile(side, file);
  RecordCollector collector(comparison, side);
  MessageKeeper messages;
  Qv_FormatOptions options;
  Qv_FormatXmlReport report(file.c_str(), &collector, options);
  report.SetMessageHandler(&messages);
  if (report.Format())
    return true;
  // The fixed sentence covers a failed Format that left no message, so the error is never empty.
  error = messages.text.empty() ? "the report could not be read to its end" : messages.text;
  return false;
}
