// Helpers shared by the constraint-area tests.
#pragma once

#include <string>
#include <vector>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

inline std::string Report(const std::string &body) {
  return "<olReport><olBody>" + body + "</olBody></olReport>";
}

// A formatter whose state a test may preset before the parse and read back after it.
class ProbeTransform : public Qv_TransformXml {
public:
  explicit ProbeTransform(Qv_DisplayXml *sink) : Qv_TransformXml("probe.xml", sink, &kOptions) {}
  bool Run(const std::string &xml) { return FormatMemory(xml.data(), xml.size(), "probe.xml"); }

  using Qv_TransformXml::m_constraintName;
  using Qv_TransformXml::m_firstFastestPaths;
  using Qv_TransformXml::m_firstHoldPaths;
  using Qv_TransformXml::m_firstSetupPaths;
  using Qv_TransformXml::m_firstSlowestPaths;
  using Qv_TransformXml::m_linksEnabled;

private:
  static inline const TestOptions kOptions{};
};

using Lines = std::vector<std::string>;

// Calls of one kind, for whole-list checks: links as "text|target|object", the others as
// "text|level|flag" (level 0 for index entries).
inline Lines Calls(const RecordingSink &sink, SinkCall::Kind kind) {
  Lines calls;
  for (const SinkCall &call : sink.Calls(kind))
    calls.push_back(call.text + "|" +
                    (kind == SinkCall::Link
                         ? call.target + "|" + call.object
                         : std::to_string(call.number) + "|" + (call.flag ? "true" : "false")));
  return calls;
}
