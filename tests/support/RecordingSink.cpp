/*
 * Runs inline XML reports through a real formatter and records what it sends to the sink.
 * FormatXmlInto builds a fresh formatter for each call and copies out the collected messages.
 * FormatXml wraps it into a FormatResult. FormatWithSwitches inserts a header right after the
 * opening olReport tag and formats the result. It then drops the leading calls, counted by
 * formatting the header alone first.
 */
#include "RecordingSink.h"

#include <algorithm>

#include "Qv_TransformXml.h"

bool FormatXmlInto(const std::string &xml, Qv_DisplayXml &sink, const Qv_FormatOptions &options,
                   std::vector<Qv_Message> *messages, Xml_NotifyingParser::Threading threading,
                   size_t blockSize) {
  RecordingMessages recorded;
  Qv_TransformXml formatter("inline.xml", &sink, &options);
  formatter.SetMessageHandler(&recorded);
  formatter.setThreading(threading);
  const bool ok = formatter.FormatMemory(xml.data(), xml.size(), "inline.xml", blockSize);
  // The messages are copied only when the caller passed somewhere to put them; a null pointer
  // skips the copy.
  if (messages)
    *messages = recorded.messages;
  return ok;
}

FormatResult FormatXml(const std::string &xml, const Qv_FormatOptions &options,
                       Xml_NotifyingParser::Threading threading) {
  FormatResult result;
  result.ok = FormatXmlInto(xml, result.sink, options, &result.messages, threading);
  return result;
}

namespace {

std::string SwitchesHeader(const ReportSwitches &switches) {
  // A design file named .ncd is a physical design, whose names are links.
  std::string header = "<olHead><olDesign>";
  header += switches.links ? "switches.ncd" : "switches.ngd";
  header += "</olDesign>";
  if (!switches.family.empty())
    header += "<olDevInfo arch=\"" + switches.family + "\"/>";
  header += "<olRptInfo";
  if (switches.minPaths)
    header += " olReportMinPaths=\"true\"";
  if (switches.advanced)
    header += " olAdvRpt=\"TRUE\"";
  return header + "/></olHead>";
}

} // namespace

FormatResult FormatWithSwitches(const std::string &xml, const ReportSwitches &switches,
                                const Qv_FormatOptions &options) {
  const std::string header = SwitchesHeader(switches);
  // The header is the first section to complete, so its calls are the first ones recorded.
  const size_t headerCalls =
      FormatXml("<olReport>" + header + "</olReport>", options).sink.calls.size();
  const size_t root = xml.find("<olReport");
  // For "<olReport><olBody/>", root is 0 and the first '>' is at 9, so inside is 10. Without an
  // olReport tag, the header goes at offset 0.
  const size_t inside = root == std::string::npos ? 0 : xml.find('>', root) + 1;
  FormatResult result = FormatXml(xml.substr(0, inside) + header + xml.substr(inside), options);
  std::vector<SinkCall> &calls = result.sink.calls;
  // The min keeps the erase in range when a document that breaks off early yields fewer calls than
  // the header alone.
  calls.erase(calls.begin(),
              calls.begin() + static_cast<long>(std::min(headerCalls, calls.size())));
  return result;
}
