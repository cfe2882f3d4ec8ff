// The delay table below a path listing: one row per logic or routing delay of the path, with
// its location, delay type, delay and resources. The rows are collected before any prints, so a
// row can see its neighbours (a net between two BELs links to both) and the title link can name
// the whole path.
#include <algorithm>
#include <cstring>

#include "Qv_TransformXml.h"
#include "paths/PathListing.h"

using namespace paths;

namespace {

// The location column is at least this wide, enough for the usual site names.
constexpr int kDefaultLocationWidth = 21;
// A longer site name comes from a damaged report; honouring it would pad every row to its width.
constexpr int kMaxLocationWidth = static_cast<int>(report::kMaxColumnWidth);
// The delay type field is this wide; a longer type pushes the delay to the right.
constexpr int kDelayTypeWidth = 18;
// The hold marker ends in this column of the delay type field.
constexpr int kHoldMarkerEnd = 17;
constexpr char kHoldMarker[] = "(-Th)";
constexpr int kHoldMarkerLength = 5;
// The rules draw at most this many dashes under the location, type and delay columns.
constexpr int kRuleDashCount = 89;

bool StartsWith(const StringBase &text, const char *prefix) {
  return text.str().compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

void Qv_TransformXml::olDataPath(Xml_Node &element) { AddPathDelayTable(element, "Data Path:"); }

void Qv_TransformXml::olDetPath(Xml_Node &element) { AddPathDelayTable(element, "Data Path:"); }

void Qv_TransformXml::olClkPath(Xml_Node &element) { AddPathDelayTable(element, "Clock Path:"); }

namespace {
// An element's text, or the empty string when it has none.
Xml_Text TextOrEmpty(const Xml_Node &element) {
  Xml_Text text;
  NodeTextOf(element, text);
  return text;
}
} // namespace

Xml_NodeList Qv_TransformXml::CollectPathElements(Xml_Node &table) {
  Xml_NodeList rows = table.getElementsByTagName("olPathDel");
  m_pathElements.clear();
  m_pathElements.reserve(rows.getLength());
  m_pathBels.clear();
  for (const Xml_Node &row : rows) {
    PathElementRecord record;
    record.firstBel = m_pathBels.size();
    // A child given twice is read again: the later one wins.
    for (Xml_Node child = row.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
      if (!child.isElement())
        continue;
      const char *name = child.name();
      if (SameName(name, "olSite")) {
        if (!m_hideLocationColumn)
          record.site = TextOrEmpty(child);
      } else if (SameName(name, "olDelType")) {
        record.delayType = TextOrEmpty(child);
      } else if (SameName(name, "olFanCnt")) {
        record.fanout = -1;
        GetNodeInt(child, record.fanout);
      } else if (SameName(name, "olDelInfo")) {
        // A delay that does not scan still counts as given; it prints as 0.000.
        record.hasDelay = true;
        record.delay = 0.0;
        GetNodeDouble(child, record.delay);
        record.accuracy = child.findAttribute("olAcc");
      } else if (SameName(name, "olComp")) {
        record.component = TextOrEmpty(child);
      } else if (SameName(name, "olBEL")) {
        Xml_Text bel;
        if (NodeTextOf(child, bel))
          m_pathBels.push_back(bel);
      }
    }
    record.belCount = m_pathBels.size() - record.firstBel;
    m_pathElements.push_back(record);
  }
  return rows;
}

Xml_Text Qv_TransformXml::PathBel(const PathElementRecord &record, size_t i) const {
  return m_pathBels[record.firstBel + i];
}

const StringBase &Qv_TransformXml::SinkText(Xml_Text text) {
  m_sinkText.str().assign(text.c_str(), text.size());
  return m_sinkText;
}

const StringBase &Qv_TransformXml::BuildPathLinkText() {
  StringBase &text = m_linkObject;
  text = "\n";
  for (const PathElementRecord &record : m_pathElements) {
    if (record.delayType == "net") {
      text += "Net:  ";
      text.str() += record.component.view();
      text += "\n";
      continue;
    }
    for (size_t i = 0; i < record.belCount; ++i) {
      text += " Bel: ";
      text.str() += PathBel(record, i).view();
      text += "\n";
    }
  }
  return text;
}

void Qv_TransformXml::AddPathDelayTable(Xml_Node &table, const char *title) {
  const Xml_NodeList rows = CollectPathElements(table);
  m_pathElementIndex = -1;
  m_locationWidth = kDefaultLocationWidth;
  int maxSiteLen = 0;
  if (!m_hideLocationColumn && GetAttributeInt(table, "maxSiteLen", maxSiteLen) &&
      maxSiteLen > m_locationWidth)
    m_locationWidth = std::min(maxSiteLen, kMaxLocationWidth - 1) + 1;
  // Columns right of the location move with its width; without it they start at the margin.
  const int location = m_hideLocationColumn ? 0 : m_locationWidth;

  //   Data Path: reg_a to reg_b
  AddText("\n");
  AddText("  ");
  StringBase source, destination;
  GetChildText(table, "olSrc", source);
  GetChildText(table, "olDest", destination);
  StringBase titleText;
  titleText = FormattedText("%s %s to %s", title, source.c_str(), destination.c_str());
  if (m_linksEnabled)
    AddLinkOrText("path", titleText, BuildPathLinkText());
  else
    AddText(titleText);

  //     Location             Delay type         Delay(ns)  Physical Resource
  //                                                        Logical Resource(s)
  //     -------------------------------------------------  -------------------
  const int header = 4 + location;
  AddFormattedText("\n%-*.*sDelay type         Delay(ns)  %s\n", header, header,
                   m_hideLocationColumn ? "    " : "    Location                       ",
                   m_hidePhysicalResources ? "Logical Resource(s)" : "Physical Resource");
  if (!m_hidePhysicalResources)
    AddFormattedText("%*s%s", 34 + location, " ", "Logical Resource(s)\n");
  const StringBase dashes = report::Repeat('-', kRuleDashCount);
  const int rule = 28 + location;
  AddFormattedText("    %*.*s  -------------------\n", rule, rule, dashes.c_str());

  for (Xml_Node row : rows)
    Dispatch(row);

  //     -------------------------------------------------  ---------------------------
  //     Total                                      1.250ns (0.750ns logic, 0.500ns route)
  //                                                        (60.0% logic, 40.0% route)
  AddFormattedText("    %*.*s  ---------------------------\n", rule, rule, dashes.c_str());
  // The first data path table of a listing gives its record's split of logic and routing.
  const bool recordSplit =
      Recording() && std::strcmp(title, "Data Path:") == 0 && !m_pathRecord.logicDelay;
  double total = 0.0, logic = 0.0, route = 0.0;
  if (GetChildDouble(table, "olTotDel", total) && GetChildDouble(table, "olLogDel", logic) &&
      GetChildDouble(table, "olRouteDel", route)) {
    AddFormattedText("    %-*s%7.*f%s (%.*f%s logic, %.*f%s route)\n", 20 + location, "Total",
                     kPrecision, total, kUnit, kPrecision, logic, kUnit, kPrecision, route, kUnit);
    if (recordSplit) {
      m_pathRecord.logicDelay = logic;
      m_pathRecord.routeDelay = route;
    }
  }
  double logicShare = 0.0, routeShare = 0.0;
  if (GetChildDouble(table, "olPctLog", logicShare) &&
      GetChildDouble(table, "olPctRoute", routeShare)) {
    AddFormattedText("    %*s(%.1f%% logic, %.1f%% route)\n", 30 + location, " ", logicShare,
                     routeShare);
    if (recordSplit) {
      m_pathRecord.logicPercent = logicShare;
      m_pathRecord.routePercent = routeShare;
    }
  }
}

//     SLICE_X3Y7.CLK       Tcko      (-Th)    -0.250  reg_a
void Qv_TransformXml::olPathDel(Xml_Node &row) {
  ++m_pathElementIndex;
  // Rows print only while a table walks the records it collected for them.
  if (m_pathElementIndex < 0 || static_cast<size_t>(m_pathElementIndex) >= m_pathElements.size())
    return;
  const PathElementRecord &record = m_pathElements[static_cast<size_t>(m_pathElementIndex)];

  if (!m_hideLocationColumn)
    AddFormattedText("    %-*.*s", m_locationWidth, m_locationWidth, record.site.c_str());
  const StringBase name =
      record.fanout != -1 ? FormattedText("%s (fanout=%d)", record.delayType.c_str(), record.fanout)
                          : StringBase(record.delayType.c_str(), record.delayType.size());
  if (m_hideLocationColumn)
    AddText("    ");
  AddDelayTypeText(name);

  StringBase holdTime;
  const bool isHold = GetAttribute(row, "olHoldTime", holdTime) && holdTime == "TRUE";
  int length = static_cast<int>(std::min<size_t>(name.Length(), kDelayTypeWidth));
  if (isHold && kHoldMarkerLength < kDelayTypeWidth - length) {
    StringBase marker;
    marker = FormattedText("%*.*s", kHoldMarkerEnd - length, kHoldMarkerLength, kHoldMarker);
    AddText(marker);
    length += static_cast<int>(marker.Length());
  }
  if (length < kDelayTypeWidth)
    AddFormattedText("%-*s ", kDelayTypeWidth - length, " ");

  if (record.hasDelay) {
    // A hold row reports the time the data must stay, so it counts against the slack.
    const double delay = isHold ? Negated(record.delay) : record.delay;
    const char mark = report::AccuracyMarker(record.accuracy ? record.accuracy->c_str() : nullptr);
    AddFormattedText("%c%7.*f%c  ", mark, kPrecision, delay, ' ');
  } else {
    AddText("           ");
  }
  AddRowResources(record);
}

void Qv_TransformXml::AddDelayTypeText(const StringBase &name) {
  if (!m_linksEnabled || m_architecture.IsEmpty() || StartsWith(name, "net")) {
    AddText(name);
    return;
  }
  // Each part of a compound delay name ("Tilo+Tcko") has its own help entry.
  const std::string &text = name.str();
  size_t start = 0;
  for (;;) {
    const size_t plus = text.find('+', start);
    const size_t end = plus == std::string::npos ? text.size() : plus;
    if (end > start)
      AddLinkOrText("delayNameHelp", StringBase(text.data() + start, end - start), m_architecture);
    if (plus == std::string::npos)
      return;
    AddText("+");
    start = plus + 1;
  }
}

void Qv_TransformXml::AddRowResources(const PathElementRecord &record) {
  const size_t index = static_cast<size_t>(m_pathElementIndex);
  const StringBase &component = SinkText(record.component);
  if (record.delayType == "net") {
    if (!m_linksEnabled || component.IsEmpty()) {
      AddText(component);
      AddText("\n");
      return;
    }
    // A net between two BELs links to the connection as a whole, not just the net.
    const bool inner = index > 0 && index + 1 < m_pathElements.size();
    if (inner && m_pathElements[index - 1].belCount > 0 && m_pathElements[index + 1].belCount > 0) {
      StringBase &object = m_linkObject;
      object = "Bel: ";
      object.str() += PathBel(m_pathElements[index - 1], 0).view();
      object += "\nNet: ";
      object += component;
      object += "\nBel: ";
      object.str() += PathBel(m_pathElements[index + 1], 0).view();
      AddLinkOrText("netpath", component, object);
    } else
      AddLinkOrText("net", component, component);
    AddText("\n");
    return;
  }

  if (!m_hidePhysicalResources) {
    AddText(component);
    AddText("\n");
  }
  const int indent = 34 + (m_hideLocationColumn ? 0 : m_locationWidth);
  for (size_t i = 0; i < record.belCount; ++i) {
    const StringBase &bel = SinkText(PathBel(record, i));
    // Without the physical column the first BEL stands on the delay line itself.
    if (i > 0 || !m_hidePhysicalResources)
      AddFormattedText("%*s", indent, " ");
    if (m_linksEnabled)
      AddLinkOrText("bel", bel, bel);
    else
      AddText(bel);
    AddText("\n");
  }
  if (m_hidePhysicalResources && record.belCount == 0)
    AddText("Delay has no logical resource correlation.\n");
}
