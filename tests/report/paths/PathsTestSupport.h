// Runs path reports through the real transform, with the report-level switches set by a header
// in front of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSink.h"

// Formats `body` as the content of a report's olBody, under a header that sets `switches`.
inline RecordingSink FormatBody(const std::string &body, const ReportSwitches &switches = {},
                                const TestOptions &options = TestOptions()) {
  FormatResult result =
      FormatWithSwitches("<olReport><olBody>" + body + "</olBody></olReport>", switches, options);
  EXPECT_TRUE(result.ok);
  return result.sink;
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
