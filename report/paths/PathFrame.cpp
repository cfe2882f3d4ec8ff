// The frame every path listing shares (index entry, headline, end points, value and clock
// lines, table dispatch, closing rule, classification), the constrained path that uses it in
// full, and the path report banner.
#include <cstring>
#include <memory>

#include "Qv_PathData.h"
#include "Qv_PathDataBuilder.h"
#include "Qv_TransformXml.h"
#include "paths/PathListing.h"

using namespace paths;

// Opens each of the four section kinds only once, guarded by that kind's m_first flag, which is
// cleared after its subtopic begins; any other kind is ignored. Later calls for the same kind
// print nothing while the flag stays false.
void Qv_TransformXml::OpenPathSection(int kind) {
  bool *first = nullptr;
  const char *title = nullptr;
  switch (kind) {
  case kSetupPaths:
    first = &m_firstSetupPaths;
    title = "Setup Paths";
    break;
  case kHoldPaths:
    first = &m_firstHoldPaths;
    title = "Hold Paths";
    break;
  case kSlowestPaths:
    first = &m_firstSlowestPaths;
    title = "Slowest Paths";
    break;
  case kFastestPaths:
    first = &m_firstFastestPaths;
    title = "Fastest Paths";
    break;
  default:
    return;
  }
  if (!*first)
    return;
  BeginSubtopic(title, 2, false);
  *first = false;
}

// The section opens before the index entry is added, so the entry follows the heading of its
// group; the path detail is read last.
ListingStart Qv_TransformXml::OpenPathListing(const Xml_Node &path, const char *valueName) {
  ListingStart start;
  start.type = ReadPathType(path);
  start.group = PathGroup(m_reportMinPaths, start.type);
  OpenPathSection(start.group);
  AddPathIndexEntry(path, valueName, "   to   ");
  start.detail = ReadPathDetail(path);
  return start;
}

//   -0.250ns reg_a   to   reg_b
void Qv_TransformXml::AddPathIndexEntry(const Xml_Node &path, const char *valueName,
                                        const char *separator) {
  StringBase entry;
  double value = 0.0;
  // Without the value, the entry starts directly with the source name.
  const bool hasValue = GetChildDouble(path, valueName, value);
  if (hasValue)
    entry = FormattedText("%7.*f%s ", kPrecision, value, kUnit);
  StringBase source, destination;
  GetChildText(path, "olSrc", source);
  GetChildText(path, "olDest", destination);
  entry += source;
  entry += separator;
  entry += destination;
  // Only a failing slack marks the entry as an error; delays and offsets never do.
  const bool failing = hasValue && std::strcmp(valueName, "olSlack") == 0 && value < 0.0;
  if (Recording())
    m_pathRecord.failing = failing;
  AddIndex(entry, failing);
}

//   Source:               reg_a (FF)
void Qv_TransformXml::AddEndpointLine(const Xml_Node &parent, const char *label,
                                      const char *childName) {
  Xml_Node child;
  StringBase name;
  // A missing child, text-less child or empty name prints nothing and leaves the record's end
  // point fields as they were.
  if (!FindChild(parent, childName, child) || !GetNodeText(child, name) || name.IsEmpty())
    return;
  AddFormattedText("%-*s", kLabelWidth, label);
  if (m_linksEnabled)
    AddLinkOrText("bel", name, name);
  else
    AddText(name);
  StringBase belType;
  const bool hasType = GetAttribute(child, "BELType", belType);
  if (hasType)
    AddFormattedText(" (%s)", belType.c_str());
  AddText("\n");
  if (!Recording())
    return;
  // Only "olSrc" fills the source fields; any other child name fills the destination fields.
  const bool source = std::strcmp(childName, "olSrc") == 0;
  (source ? m_pathRecord.source : m_pathRecord.destination) = name.str();
  std::optional<std::string> &kind =
      source ? m_pathRecord.sourceKind : m_pathRecord.destinationKind;
  // Without a BELType attribute the kind is cleared, so the record never keeps a kind that belongs
  // to another name.
  if (hasType)
    kind = belType.str();
  else
    kind.reset();
}

void Qv_TransformXml::AddEndpointLines(const Xml_Node &path) {
  AddEndpointLine(path, "  Source: ", "olSrc");
  AddEndpointLine(path, "  Destination: ", "olDest");
}

//   Requirement:          5.000ns
void Qv_TransformXml::AddValueLine(const char *label, double value, PathValue field) {
  AddFormattedText("%-*s%.*f%s\n", kLabelWidth, label, kPrecision, value, kUnit);
  // A null field prints the line without recording it.
  if (field && Recording())
    m_pathRecord.*field = value;
}

void Qv_TransformXml::AddChildValueLine(const Xml_Node &path, const char *child, const char *label,
                                        PathValue field) {
  double value = 0.0;
  // A missing or unreadable child prints no line at all.
  if (GetChildDouble(path, child, value))
    AddValueLine(label, value, field);
}

//   Data Path Delay:      5.100ns (Levels of Logic = 3)
void Qv_TransformXml::AddLevelsLine(const char *label, double value, int levels) {
  AddFormattedText("%-*s%.*f%s (Levels of Logic = %d)\n", kLabelWidth, label, kPrecision, value,
                   kUnit, levels);
}

void Qv_TransformXml::AddDataPathDelayLine(double delay, int levels) {
  // A negative levels value means the count is unknown: the line drops the levels part and the
  // record keeps its earlier levels.
  if (levels >= 0)
    AddLevelsLine("  Data Path Delay: ", delay, levels);
  else
    AddValueLine("  Data Path Delay: ", delay);
  if (!Recording())
    return;
  m_pathRecord.dataPathDelay = delay;
  if (levels >= 0)
    m_pathRecord.levels = levels;
}

//   Source Clock:         clk rising at 0.000ns (local)
void Qv_TransformXml::AddClockLine(const Xml_Node &clock, const char *label, PathClock field) {
  StringBase name;
  // The name prints even when the element has no text; below, any edge value other than olRising
  // is shown as falling.
  GetNodeText(clock, name);
  AddFormattedText("%-*s%s", kLabelWidth, label, name.c_str());
  Qv_ClockRecord record;
  StringBase edge;
  if (GetAttribute(clock, "olEdge", edge)) {
    record.edge = edge == "olRising" ? "rising" : "falling";
    AddText(edge == "olRising" ? " rising" : " falling");
  }
  double arrival = 0.0;
  if (GetAttributeDouble(clock, "olArriveTime", arrival)) {
    AddFormattedText(" at %.*f%s", kPrecision, arrival, kUnit);
    record.time = arrival;
  }
  StringBase resource;
  if (GetAttribute(clock, "olClkRes", resource))
    AddFormattedText(" (%s)", resource.c_str());
  AddText("\n");
  if (!Recording())
    return;
  // The clock record replaces the earlier value of the field as a whole, including any time or
  // edge from an earlier clock.
  record.name = name.str();
  m_pathRecord.*field = std::move(record);
}

// The source clock always prints before the destination clock, and either one is skipped when
// absent.
void Qv_TransformXml::AddClockLines(const Xml_Node &detail) {
  Xml_Node clock;
  if (FindChild(detail, "olSrcClk", clock))
    AddClockLine(clock, "  Source Clock: ", &Qv_PathRecord::sourceClock);
  if (FindChild(detail, "olDestClk", clock))
    AddClockLine(clock, "  Destination Clock: ", &Qv_PathRecord::destinationClock);
}

// Slack:                  -0.250ns (requirement - (data path - clock path skew + uncertainty))
void Qv_TransformXml::AddHeadline(const char *label, double value, const StringBase &equation) {
  AddFormattedText("%-*s%.*f%s %s\n", kLabelWidth, label, kPrecision, value, kUnit,
                   equation.c_str());
  // The headline is recorded with its label, so the record matches the printed line.
  RecordHeadline(label, value);
}

// Lists a constrained path with every part of the shared frame: section, index entry, slack
// headline, end points, requirement, delay, skew, clocks, uncertainty, wizard, tables and rule.
void Qv_TransformXml::olConstPath(Xml_Node &path) {
  BeginPathRecord(path);
  const ListingStart start = OpenPathListing(path, "olSlack");
  const bool clocked = start.detail.clocked;

  // A path with a clock missing is combinational: its slack has no skew term, and the skew
  // line is left out with it.
  bool showSkew = true;
  double slack = 0.0;
  if (GetChildDouble(path, "olSlack", slack)) {
    const char *equation = path.name();
    // A path with no clock uses the combinational equation; a minimum path that is not a from-to
    // path uses the minimum equation; every other path uses its own element name.
    if (!clocked)
      equation = "olCombConstPath";
    else if (start.type.min && !start.type.fromTo)
      equation = "olConstMinPath";
    // When the slack is missing, showSkew stays true even on an unclocked path.
    showSkew = clocked;
    AddHeadline(kSlackLabels[start.group], slack, SlackEquation(equation));
  }

  AddEndpointLines(path);

  double requirement = 0.0;
  if (GetChildDouble(path, "olDelConst", requirement))
    AddValueLine("  Requirement: ", requirement, &Qv_PathRecord::requirement);

  double delay = 0.0;
  if (!GetChildDouble(path, "olTotPathDel", delay))
    delay = requirement - slack;
  AddDataPathDelayLine(delay, start.detail.levels);

  double skew = 0.0;
  // The skew is read even when hidden, and it prints negated: a stored 0.300 shows as -0.300.
  GetChildDouble(path, "olClkSkew", skew);
  if (showSkew)
    AddValueLine("  Clock Path Skew: ", Negated(skew), &Qv_PathRecord::clockSkew);

  AddClockLines(start.detail.detail);
  if (clocked)
    AddChildValueLine(path, "olClkUncert",
                      "  Clock Uncertainty: ", &Qv_PathRecord::clockUncertainty);

  if (m_linksEnabled)
    AddImprovementWizardForPath(path);

  // Only the blank line depends on the tables; the rule always follows.
  if (DispatchDescendants(path, "olDetPath") > 0)
    AddText("\n");
  AddText(kDashRule);
  EndPathRecord();
}

void Qv_TransformXml::olPathRptBanner(Xml_Node &element) {
  StringBase text;
  // A banner element without text prints nothing, not even the rule.
  if (!GetNodeText(element, text))
    return;
  AddText("\n");
  AddText(text);
  AddText(kDashRule);
}

void Qv_TransformXml::AddImprovementWizardForPath(Xml_Node &path) {
  std::unique_ptr<Qv_PathDataImpl> record;
  {
    // The builder lives only inside this block, so it is gone before the record is handed on.
    Qv_PathDataBuilder builder;
    record = builder.Build(path);
  }
  // Without a record or a display nothing is shown, and the unique_ptr frees the built record.
  if (!record || !m_display)
    return;
  // The listing as read so far goes with the classification, for a sink that explains it.
  if (Recording()) {
    // The listing attached is a copy of the path record at this point, with its classification
    // pointer set to null.
    record->m_listing.reset(new Qv_PathRecord(m_pathRecord));
    record->m_listing->classification = nullptr;
  }
  // From here the handle owns the record; a sink that copied it keeps it alive.
  const Qv_PathData handle(record.release());
  if (Recording())
    m_pathClassification = handle;
  m_display->AddImprovementWizard(handle);
}
