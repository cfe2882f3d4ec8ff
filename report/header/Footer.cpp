// The footer and its footnotes: marks in the report text record which footnotes were used, and
// the footer explains just those, under one heading, before the completion time stamp.
#include <algorithm>

#include "Qv_TransformXml.h"
#include "ReportText.h"

void Qv_TransformXml::olFootnote(Xml_Node &element) {
  // Footnotes are numbered from 1; a mark without a usable number refers to nothing.
  int number = 0;
  GetAttributeInt(element, "number", number);
  if (number == 0)
    return;
  if (std::find(m_footnotes.begin(), m_footnotes.end(), number) == m_footnotes.end())
    m_footnotes.push_back(number);
  AddFormattedText("{%d} ", number);
}

void Qv_TransformXml::olFootnoteExplanation(Xml_Node &element) {
  int number = 0;
  GetAttributeInt(element, "number", number);
  if (std::find(m_footnotes.begin(), m_footnotes.end(), number) == m_footnotes.end())
    return;

  // 2)  Estimated delays are used where routing is incomplete.
  StringBase line, text;
  line = FormattedText("%d)  ", number);
  GetAttribute(element, "text", text);
  line += text;

  if (m_firstFootnoteExplanation) {
    m_firstFootnoteExplanation = false;
    AddText("\n------------------------------------Footnotes-----------------------------------\n");
  }
  AddText(line);
  AddText("\n");
}

void Qv_TransformXml::olFoot(Xml_Node &element) {
  DispatchDescendants(element, "olFootnoteExplanation");
  // Marks after this footer start a new set of footnotes.
  m_footnotes.clear();

  StringBase timestamp;
  if (GetChildText(element, "olTimestamp", timestamp))
    AddFormattedText("\nAnalysis completed %s", timestamp.c_str());
  AddText("\n");
  AddText(report::kDashRule);
  AddText("\n");
}
