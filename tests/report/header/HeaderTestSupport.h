// Helpers of the tests of the report's front and back matter, which run small reports through
// the real transform. Footnote marks and name lists live inside sections of other report areas;
// here an olTIG holds them, whose handler dispatches each of its children as it stands.
#pragma once

#include <string>
#include <vector>

#include "RecordingSink.h"

inline std::string Report(const std::string &sections) {
  return "<olReport>" + sections + "</olReport>";
}

// One report formatted by a fresh formatter; with `links`, after a header that enables links.
struct ProbeRun {
  RecordingSink sink;

  explicit ProbeRun(const std::string &xml, bool links = false) {
    ReportSwitches switches;
    switches.links = links;
    FormatResult result = links ? FormatWithSwitches(xml, switches) : FormatXml(xml);
    EXPECT_TRUE(result.ok);
    sink = result.sink;
  }
  std::string Text() const { return sink.Text(); }
};

// The switches that headers leave for every later section, as a listing after them shows them:
// its label names the path group when minimum paths are listed, an advanced report's
// unconstrained path is not classified, and its delay type links to the device family.
struct SwitchesSeen {
  bool minPaths = false;
  bool advanced = false;
  std::string family;
};

inline SwitchesSeen SwitchesAfter(const std::string &headers) {
  // A second header turns links on (it keeps the others' switches and family) so that the
  // classification and the delay type links show.
  const FormatResult result =
      FormatXml(Report(headers + "<olHead><olDesign>probe.ncd</olDesign></olHead>"
                                 "<olPathRpt><olUnconstPath><olTotDel>1</olTotDel><olDetPath>"
                                 "<olPathDel><olDelType>Tcko</olDelType></olPathDel>"
                                 "</olDetPath></olUnconstPath></olPathRpt>"));
  SwitchesSeen seen;
  seen.minPaths = result.Text().find("Delay (setup path):") != std::string::npos;
  seen.advanced = result.sink.Calls(SinkCall::Wizard).empty();
  for (const SinkCall &link : result.sink.Calls(SinkCall::Link)) {
    if (link.target == "delayNameHelp")
      seen.family = link.object;
  }
  return seen;
}

using Strings = std::vector<std::string>;

// The calls of one kind: links as "text|target|object", the others as "text|number|flag".
inline Strings Calls(const RecordingSink &sink, SinkCall::Kind kind) {
  Strings calls;
  for (const SinkCall &c : sink.Calls(kind))
    calls.push_back(c.text + "|" +
                    (kind == SinkCall::Link ? c.target + "|" + c.object
                                            : std::to_string(c.number) + (c.flag ? "|1" : "|0")));
  return calls;
}
