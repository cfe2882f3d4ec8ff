// The data-sheet frame (heading, name column, empty data sheet), the cell conventions every
// data-sheet table shares, and the setup/hold table.
#include "DataSheetCells.h"
#include "Qv_TransformXml.h"

namespace datasheet {

uint32_t ReadColumnWidth(const Xml_Node &list, const char *attribute, uint32_t minimum,
                         uint32_t cap) {
  int scanned = 0;
  uint32_t width =
      GetAttributeInt(list, attribute, scanned) ? static_cast<uint32_t>(scanned) : minimum;
  if (width < minimum)
    width = minimum;
  if (width > cap)
    width = cap;
  return width;
}

StringBase ValueCell(bool present, double value, int width) {
  StringBase cell;
  if (present)
    cell = FormattedText("%*.*f|", width, kPrecision, value);
  else
    cell = Repeat(' ', static_cast<uint32_t>(width)) + "|";
  return cell;
}

char EdgeMarker(const StringBase &edge) {
  if (edge == "olFalling")
    return 'F';
  return edge == "olRising" ? 'R' : 'X';
}

char RisingOrFalling(const StringBase &edge) { return edge == "olRising" ? 'R' : 'F'; }

} // namespace datasheet

using namespace datasheet;

namespace {

// The clock-to-pad name column is as wide as the list's longest pad or clock name, within
// these bounds.
constexpr int kMinNameWidth = 15;
constexpr int kMaxNameWidth = 33;

// "Internal Clock(s)" fills the first 17 characters of the internal-clock header cell.
constexpr int kInternalClockLabelLength = 17;

// Length of the text of an element, 0 when it has none.
size_t TextLength(const Xml_Node &element) {
  StringBase text;
  return GetNodeText(element, text) ? text.Length() : 0;
}

// The next element after `node` in document order, without leaving `root`'s subtree.
Xml_Node NextInSubtree(const Xml_Node &root, Xml_Node node) {
  if (node.hasChildNodes())
    return node.getFirstChild();
  while (node != root) {
    if (!node.getNextSibling().isNull())
      return node.getNextSibling();
    node = node.getParentNode();
  }
  return Xml_Node();
}

} // namespace

void Qv_TransformXml::BeginDataSheetSection() {
  BeginSubtopic("Data Sheet report:", 0, false);
  AddText("\n\nData Sheet report:\n-----------------\n");
}

void Qv_TransformXml::PrepareDataSheetTable(Xml_Node &list) {
  if (m_firstDataSheet) {
    BeginDataSheetSection();
    AddText("All values displayed in nanoseconds (ns)\n");
    m_firstDataSheet = false;
  }
  // A walk rather than a collected list: it stops at the first name that reaches the cap.
  m_dataSheetNameWidth = kMinNameWidth;
  for (Xml_Node node = NextInSubtree(list, list); !node.isNull();
       node = NextInSubtree(list, node)) {
    if (!node.isElement() || !(node.hasName("olSrc") || node.hasName("olDest")))
      continue;
    const size_t length = TextLength(node);
    if (length > static_cast<size_t>(m_dataSheetNameWidth))
      m_dataSheetNameWidth = length >= kMaxNameWidth ? kMaxNameWidth : static_cast<int>(length);
    if (m_dataSheetNameWidth >= kMaxNameWidth)
      break;
  }
  m_dashes = Repeat('-', static_cast<uint32_t>(m_dataSheetNameWidth));
}

void Qv_TransformXml::olDataSheet(Xml_Node &) {
  // Every table of the data sheet has been formatted (and dropped) before the section itself
  // completes, so all that is left to tell is whether any of them wrote the heading.
  if (!m_firstDataSheet)
    return;
  BeginDataSheetSection();
  AddText("No constraints were found to generate data for the Data Sheet Report section.\n"
          "Use the Advanced Analysis (-a) option or generate global constraints for each\n"
          "clock, its pad to setup and clock to pad paths, and a pad to pad constraint.\n");
  m_firstDataSheet = false;
}

StringBase Qv_TransformXml::TakeRowName(const StringBase &name) {
  if (name == m_lastRowName)
    return StringBase();
  m_lastRowName = name;
  return name;
}

void Qv_TransformXml::FormatSourceRow(Xml_Node &row, const char *subRowElement) {
  StringBase source;
  GetChildText(row, "olSrc", source);
  source = LastChars(TakeRowName(source), m_destWidth);
  const int width = static_cast<int>(m_destWidth);
  AddFormattedText("%-*s|", width, source.c_str());
  // A row without sub-rows leaves its line open after the name cell.
  Xml_NodeList subRows = row.getElementsByTagName(subRowElement);
  for (size_t i = 0; i < subRows.getLength(); ++i) {
    if (i > 0)
      AddFormattedText("%-*s|", width, " ");
    Xml_Node subRow = subRows.item(i);
    Dispatch(subRow);
  }
}

void Qv_TransformXml::AddSetupHoldCell(Xml_Node &subRow, const char *timeElement, bool withEdge) {
  Xml_Node time;
  double value = 0.0;
  if (!FindChild(subRow, timeElement, time) || !GetNodeDouble(time, value)) {
    AddText("            |");
    return;
  }
  if (!withEdge) {
    AddFormattedText("%12.*f|", kPrecision, value);
    return;
  }
  StringBase edge;
  GetAttribute(time, "olEdge", edge);
  AddFormattedText("%9.*f(%c)|", kPrecision, value, RisingOrFalling(edge));
}

void Qv_TransformXml::olSUH2ClkList(Xml_Node &list) {
  m_lastRowName.Empty();
  m_destWidth = ReadColumnWidth(list, "olDestWidth", kSetupHoldSourceWidth);
  m_phaseWidth = ReadColumnWidth(list, "olPhaseWidth", kInternalClockWidth);
  PrepareDataSheetTable(list);

  StringBase clock;
  if (GetChildText(list, "olDest", clock)) {
    AddIndex(FormattedText("Setup/Hold to clock %s", clock.c_str()), false);
    AddFormattedText("\nSetup/Hold to clock %s\n", clock.c_str());
  }

  const int width = static_cast<int>(m_destWidth);
  const int phaseWidth = static_cast<int>(m_phaseWidth);
  // ------------+------------+------------+------------------+--------+
  StringBase ruling = Repeat('-', m_destWidth) + "+------------+------------+";
  if (m_linksEnabled)
    ruling += Repeat('-', m_phaseWidth) + "+--------+";
  ruling += "\n";

  AddText(ruling);
  if (m_linksEnabled) {
    AddFormattedText("%*s|  Setup to  |  Hold to   |%*s|  Clock |\n", width, " ", phaseWidth, " ");
    AddFormattedText("%-*s| clk (edge) | clk (edge) |Internal Clock(s)%*s|  Phase |\n", width,
                     "Source    ", phaseWidth - kInternalClockLabelLength, " ");
  } else {
    AddFormattedText("%-*s|Setup to clk|Hold to clk |\n", width, "Source    ");
  }
  AddText(ruling);
  DispatchDescendants(list, "olSUH2Clk");
  AddText(ruling);
}

void Qv_TransformXml::olSUH2Clk(Xml_Node &row) { FormatSourceRow(row, "olSUHTime"); }

void Qv_TransformXml::olSUHTime(Xml_Node &subRow) {
  // DIN0        |    1.234(R)|   -0.456(R)|clk_int           |   0.000|
  AddSetupHoldCell(subRow, "olSU2ClkTime", m_linksEnabled);
  AddSetupHoldCell(subRow, "olH2ClkTime", m_linksEnabled);
  if (!m_linksEnabled) {
    AddText("\n");
    return;
  }
  StringBase internalClock, phase;
  GetAttribute(subRow, "olInternalClk", internalClock);
  GetAttribute(subRow, "olClkPhase", phase);
  internalClock = LastChars(internalClock, m_phaseWidth);
  AddFormattedText("%-*s|%*s|\n", static_cast<int>(m_phaseWidth), internalClock.c_str(), 8,
                   phase.c_str());
}
