// Helpers shared by the constraint-area tests.
#pragma once

#include <string>
#include <vector>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

// Wraps report body elements in the frame of a report document.
inline std::string Report(const std::string &body) {
  return "<olReport><olBody>" + body + "</olBody></olReport>";
}

// A formatter whose state a test may preset before the parse and read back after it.
class ProbeTransform : public Qv_TransformXml {
public:
  explicit ProbeTransform(Qv_DisplayXml *sink, const Qv_FormatOptions *options = &kOptions)
      : Qv_TransformXml("probe.xml", sink, options) {}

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

// The texts of the sink's AddText calls, one entry per call.
inline std::vector<std::string> TextCalls(const RecordingSink &sink) {
  std::vector<std::string> texts;
  for (const SinkCall &call : sink.Calls(SinkCall::Text))
    texts.push_back(call.text);
  return texts;
}

// One subtopic or index entry as "title|level|flag", for whole-list comparisons.
inline std::vector<std::string> Subtopics(const RecordingSink &sink) {
  std::vector<std::string> subtopics;
  for (const SinkCall &call : sink.Calls(SinkCall::Subtopic))
    subtopics.push_back(call.text + "|" + std::to_string(call.number) + "|" +
                        (call.flag ? "true" : "false"));
  return subtopics;
}
