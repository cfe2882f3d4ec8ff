// Runs path reports through the real transform with the report-level switches that the report
// header would set.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

struct ReportSwitches {
  bool links = false;
  bool minPaths = false;
  std::string architecture;
};

class PathReportProbe : public Qv_TransformXml {
public:
  PathReportProbe(Qv_DisplayXml *sink, const Qv_FormatOptions *options,
                  const ReportSwitches &switches)
      : Qv_TransformXml("paths.xml", sink, options) {
    m_linksEnabled = switches.links;
    m_reportMinPaths = switches.minPaths;
    m_architecture = switches.architecture.c_str();
  }
};

// Formats `body` as the content of a report's olBody.
inline RecordingSink FormatBody(const std::string &body, const ReportSwitches &switches = {},
                                const TestOptions &options = TestOptions()) {
  RecordingSink sink;
  PathReportProbe probe(&sink, &options, switches);
  const std::string xml = "<olReport><olBody>" + body + "</olBody></olReport>";
  EXPECT_TRUE(probe.FormatMemory(xml.data(), xml.size(), "paths.xml"));
  return sink;
}

// Formats path elements inside one olPathRpt section.
inline RecordingSink FormatPaths(const std::string &paths, const ReportSwitches &switches = {},
                                 const TestOptions &options = TestOptions()) {
  return FormatBody("<olPathRpt>" + paths + "</olPathRpt>", switches, options);
}

// One delay table row; no olDelInfo when `delay` is empty.
inline std::string Row(const std::string &site, const std::string &type, const std::string &delay,
                       const std::string &component, const std::vector<std::string> &bels = {},
                       const std::string &attributes = "") {
  std::string row = "<olPathDel" + attributes + "><olSite>" + site + "</olSite><olDelType>" + type +
                    "</olDelType>" + (delay.empty() ? "" : "<olDelInfo>" + delay + "</olDelInfo>") +
                    "<olComp>" + component + "</olComp>";
  for (const std::string &bel : bels)
    row += "<olBEL>" + bel + "</olBEL>";
  return row + "</olPathDel>";
}

// The titles of the subtopics opened, each followed by "|".
inline std::string Subtopics(const RecordingSink &sink) {
  std::string titles;
  for (const SinkCall &call : sink.Calls(SinkCall::Subtopic))
    titles += call.text + "|";
  return titles;
}

// Each index entry as "text|flag|".
inline std::string Index(const RecordingSink &sink) {
  std::string entries;
  for (const SinkCall &call : sink.Calls(SinkCall::Index))
    entries += call.text + (call.flag ? "|1|" : "|0|");
  return entries;
}

// Each link as "target|text|object".
inline std::vector<std::string> Links(const RecordingSink &sink) {
  std::vector<std::string> links;
  for (const SinkCall &call : sink.Calls(SinkCall::Link))
    links.push_back(call.target + "|" + call.text + "|" + call.object);
  return links;
}

// The text split into lines, without their line breaks.
inline std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// `text` begins (or, with `atEnd`, ends) with `part`.
inline ::testing::AssertionResult StartsWith(const std::string &text, const std::string &part,
                                             bool atEnd = false) {
  const size_t at = atEnd && text.size() >= part.size() ? text.size() - part.size() : 0;
  if (text.compare(at, part.size(), part) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n" << part << "\nwithin:\n" << text;
}
inline ::testing::AssertionResult EndsWith(const std::string &text, const std::string &part) {
  return StartsWith(text, part, true);
}

inline const char kRule[] =
    "--------------------------------------------------------------------------------\n";
