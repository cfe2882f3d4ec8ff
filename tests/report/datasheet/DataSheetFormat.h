// Test support for the data-sheet tables: reports built around a few lists, formatted with or
// without links.
#pragma once

#include <string>

#include "RecordingSink.h"

// The lines every report opens its data sheet with, before the first table.
inline const std::string kDataSheetHeading = "\n\nData Sheet report:\n-----------------\n"
                                             "All values displayed in nanoseconds (ns)\n";

inline std::string InDataSheet(const std::string &lists) {
  return "<olReport><olBody><olDataSheet>" + lists + "</olDataSheet></olBody></olReport>";
}

// Formatted as a physical design's report: links enabled, which selects the wide table layouts.
inline RecordingSink FormatLinked(const std::string &xml) {
  ReportSwitches switches;
  switches.links = true;
  FormatResult result = FormatWithSwitches(xml, switches);
  EXPECT_TRUE(result.ok);
  return result.sink;
}

inline std::string FormatPlain(const std::string &xml) {
  FormatResult result = FormatXml(xml);
  EXPECT_TRUE(result.ok);
  return result.Text();
}

// The text after the first occurrence of `marker` (the title line of a table), or "".
inline std::string After(const std::string &text, const std::string &marker) {
  const size_t at = text.find(marker);
  return at == std::string::npos ? "" : text.substr(at + marker.size());
}

// Whether `line` is one whole line of `text`.
inline bool HasLine(const std::string &text, const std::string &line) {
  const std::string whole = "\n" + line + "\n";
  return ("\n" + text).find(whole) != std::string::npos;
}

// The calls of one kind as "text|flag" lines, for whole-list checks.
inline std::string Entries(const RecordingSink &sink, SinkCall::Kind kind = SinkCall::Index) {
  std::string entries;
  for (const SinkCall &call : sink.Calls(kind))
    entries += call.text + (call.flag ? "|1\n" : "|0\n");
  return entries;
}
