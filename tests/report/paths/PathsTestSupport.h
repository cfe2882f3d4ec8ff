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
  bool advanced = false;
  std::string architecture;
};

class PathReportProbe : public Qv_TransformXml {
public:
  PathReportProbe(Qv_DisplayXml *sink, const Qv_FormatOptions *options,
                  const ReportSwitches &switches)
      : Qv_TransformXml("paths.xml", sink, options) {
    m_linksEnabled = switches.links;
    m_reportMinPaths = switches.minPaths;
    m_advancedReport = switches.advanced;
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

inline std::vector<std::string> Titles(const std::vector<SinkCall> &calls) {
  std::vector<std::string> titles;
  for (const SinkCall &call : calls)
    titles.push_back(call.text);
  return titles;
}

// The subtopics opened at one level.
inline std::vector<SinkCall> SubtopicsAt(const RecordingSink &sink, int level) {
  std::vector<SinkCall> matching;
  for (const SinkCall &call : sink.Calls(SinkCall::Subtopic)) {
    if (call.number == level)
      matching.push_back(call);
  }
  return matching;
}

// The report text split into lines, without their line breaks.
inline std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

inline const char kRule[] =
    "--------------------------------------------------------------------------------\n";
