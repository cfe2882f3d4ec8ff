// A formatter for the tests of the report's front and back matter. Footnote marks and name lists
// live inside sections that other report areas format; here the olSum section stands in for
// them and simply dispatches each of its child elements. The probe also shows the switches the
// header leaves for later sections.
#pragma once

#include <string>
#include <vector>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

class HeaderProbe : public Qv_TransformXml {
public:
  explicit HeaderProbe(Qv_DisplayXml *sink) : Qv_TransformXml("probe.xml", sink, &kOptions) {}
  bool Run(const std::string &xml) { return FormatMemory(xml.data(), xml.size(), "probe.xml"); }

  void EnableLinks() { m_linksEnabled = true; } // as a physical design's header does
  bool linksEnabled() const { return m_linksEnabled; }
  bool advancedReport() const { return m_advancedReport; }
  bool reportMinPaths() const { return m_reportMinPaths; }
  std::string architecture() const { return m_architecture.str(); }

protected:
  void FormatSection(Xml_Node &element) override {
    if (!element.hasName("olSum"))
      return Qv_TransformXml::FormatSection(element);
    for (Xml_Node child : element.getChildNodes()) {
      if (child.isElement())
        Dispatch(child);
    }
  }

private:
  static inline const Qv_FormatOptions kOptions{};
};

inline std::string Report(const std::string &sections) {
  return "<olReport>" + sections + "</olReport>";
}

// Runs a whole report document through a fresh probe.
struct ProbeRun {
  RecordingSink sink;
  HeaderProbe probe{&sink};

  explicit ProbeRun(const std::string &xml, bool links = false) {
    if (links)
      probe.EnableLinks();
    EXPECT_TRUE(probe.Run(xml));
  }
  std::string Text() const { return sink.Text(); }
};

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
