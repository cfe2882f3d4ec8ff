// A formatter for the tests of the report's front and back matter. Footnote marks and name lists
// live inside sections that other report areas format; here the olSum section stands in for
// them and simply dispatches each of its child elements, the way those sections reach theirs.
// The probe also shows the switches the header leaves for later sections.
#pragma once

#include <string>

#include "Qv_TransformXml.h"
#include "RecordingSink.h"

class HeaderProbe : public Qv_TransformXml {
public:
  explicit HeaderProbe(Qv_DisplayXml *sink) : Qv_TransformXml("probe.xml", sink, &Options()) {}

  bool Run(const std::string &xml) { return FormatMemory(xml.data(), xml.size(), "probe.xml"); }

  bool linksEnabled() const { return m_linksEnabled; }
  bool advancedReport() const { return m_advancedReport; }
  bool reportMinPaths() const { return m_reportMinPaths; }
  std::string architecture() const { return m_architecture.str(); }
  const std::vector<int> &footnotes() const { return m_footnotes; }

protected:
  void FormatSection(Xml_Node &element) override {
    if (!element.hasName("olSum")) {
      Qv_TransformXml::FormatSection(element);
      return;
    }
    const Xml_NodeList children = element.getChildNodes();
    for (Xml_Node child : children) {
      if (child.isElement())
        Dispatch(child);
    }
  }

private:
  static const Qv_FormatOptions &Options() {
    static const Qv_FormatOptions options;
    return options;
  }
};

inline std::string Report(const std::string &sections) {
  return "<olReport>" + sections + "</olReport>";
}

// Runs a whole report document through a fresh probe.
struct ProbeRun {
  RecordingSink sink;
  HeaderProbe probe{&sink};
  bool ok = false;

  explicit ProbeRun(const std::string &xml) { ok = probe.Run(xml); }
  std::string Text() const { return sink.Text(); }
};
