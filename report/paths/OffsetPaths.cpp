// Offset path listings: a pad related to a clock. Their delay splits into a data path and a
// clock path, each summarised in the header and printed as its own table; only the clock the
// offset refers to gets a clock line, and there is no skew line.
#include "Qv_TransformXml.h"
#include "paths/PathListing.h"

using namespace paths;

namespace {

bool HasChild(const Xml_Node &parent, const char *name) {
  Xml_Node child;
  return FindChild(parent, name, child);
}

// The named clock of the path's first data path, when there is one.
bool FindDataPathClock(const Xml_Node &path, const char *clockName, Xml_Node &clock) {
  Xml_Node dataPath;
  return FindChild(path, "olDataPath", dataPath) && FindChild(dataPath, clockName, clock);
}

bool IsNoDurationPath(const Xml_Node &path) {
  StringBase value;
  return GetAttribute(path, "olDurationNotSpecified", value) && value == "true";
}

} // namespace

//   Data Path Delay:      2.400ns (Levels of Logic = 2)
//   Clock Path Delay:     1.100ns (Levels of Logic = 1)
void Qv_TransformXml::AddOffsetDelayLines(const Xml_Node &path) {
  static const struct {
    const char *element;
    const char *label;
  } kSummaries[] = {{"olDataPath", "  Data Path Delay: "}, {"olClkPath", "  Clock Path Delay: "}};
  for (const auto &summary : kSummaries) {
    Xml_Node table;
    double delay = 0.0;
    if (!FindChild(path, summary.element, table) || !GetChildDouble(table, "olTotDel", delay))
      continue;
    int levels = 0;
    if (GetChildInt(table, "olLogLvls", levels))
      AddLevelsLine(summary.label, delay, levels);
    else
      AddValueLine(summary.label, delay);
  }
}

void Qv_TransformXml::olConstOffIn(Xml_Node &path) {
  const bool min = IsMinOffsetPath(path);
  const bool noDuration = IsNoDurationPath(path);
  // A hold path is grouped whether or not the report lists minimum paths.
  if (min)
    OpenPathSection(kHoldPaths);
  else if (m_reportMinPaths)
    OpenPathSection(kSetupPaths);
  AddPathIndexEntry(path, "olSlack", "   to   ");

  double guaranteed = 0.0;
  const bool hasGuaranteed = GetChildDouble(path, "olGuarInSetup", guaranteed);
  double slack = 0.0;
  if (GetChildDouble(path, "olSlack", slack)) {
    const char *equation = path.name();
    if (min && hasGuaranteed)
      equation = "olConstOffInMinGuaranteedPath";
    else if (min && noDuration)
      equation = "olConstOffInMinNoDurationPath";
    else if (min)
      equation = "olConstOffInMinPath";
    const char *label = m_reportMinPaths ? "Slack (setup path): " : "Slack: ";
    if (min)
      label = noDuration ? "Delay (hold path): " : "Slack (hold path): ";
    AddHeadline(label, slack, SlackEquation(equation));
  }

  AddEndpointLine(path, "  Source: ", "olSrc");
  AddEndpointLine(path, "  Destination: ", "olDest");
  Xml_Node clock;
  if (FindDataPathClock(path, "olDestClk", clock))
    AddClockLine(clock, "  Destination Clock: ");
  // A hold offset without a duration has nothing to be measured against.
  double offset = 0.0;
  if (GetChildDouble(path, "olOff", offset) && !(min && noDuration))
    AddValueLine("  Requirement: ", offset);
  AddOffsetDelayLines(path);

  //   Input Setup:          1.800ns (Guaranteed Pin-to-Pin)
  if (hasGuaranteed)
    AddFormattedText("%-*s%.*f%s (Guaranteed Pin-to-Pin)\n", kLabelWidth,
                     min ? "  Input Hold: " : "  Input Setup: ", kPrecision, guaranteed, kUnit);
  // A guaranteed hold time already includes the uncertainty.
  if (!min || !hasGuaranteed)
    AddChildValueLine(path, "olClkUncert", "  Clock Uncertainty: ");

  if (m_linksEnabled)
    AddImprovementWizardForPath(path);

  size_t tables = DispatchDescendants(path, "olDataPath");
  tables += DispatchDescendants(path, "olClkPath");
  if (tables > 0)
    AddText("\n");
  AddText(kDashRule);
}

void Qv_TransformXml::olConstOffOut(Xml_Node &path) {
  const bool min = IsMinOffsetPath(path);
  if (m_reportMinPaths)
    OpenPathSection(min ? kFastestPaths : kSlowestPaths);
  AddPathIndexEntry(path, "olSlack", "   to   ");

  double slack = 0.0;
  if (GetChildDouble(path, "olSlack", slack)) {
    const char *label = m_reportMinPaths ? "Slack (slowest paths): " : "Slack: ";
    if (min)
      label = "Slack (fastest paths): ";
    AddHeadline(label, slack, SlackEquation(path.name()));
  }

  AddEndpointLine(path, "  Source: ", "olSrc");
  AddEndpointLine(path, "  Destination: ", "olDest");
  Xml_Node clock;
  if (FindDataPathClock(path, "olSrcClk", clock))
    AddClockLine(clock, "  Source Clock: ");
  AddChildValueLine(path, "olOff", "  Requirement: ");
  AddOffsetDelayLines(path);
  AddChildValueLine(path, "olClkUncert", "  Clock Uncertainty: ");

  if (m_linksEnabled)
    AddImprovementWizardForPath(path);

  // The clock reaches the output first, so its table leads; the data path table is shown only
  // after a clock path table.
  if (DispatchDescendants(path, "olClkPath") > 0 && DispatchDescendants(path, "olDataPath") > 0)
    AddText("\n");
  AddText(kDashRule);
}

void Qv_TransformXml::olUnconstOffIn(Xml_Node &path) {
  const bool min = IsMinOffsetPath(path);
  if (min)
    OpenPathSection(kHoldPaths);
  else if (m_reportMinPaths)
    OpenPathSection(kSetupPaths);
  AddPathIndexEntry(path, "olOff", "   before   ");

  double offset = 0.0;
  if (GetChildDouble(path, "olOff", offset)) {
    const char *label = m_reportMinPaths ? "Offset (setup paths): " : "Offset: ";
    if (min)
      label = "Offset (hold paths): ";
    AddHeadline(label, offset, SlackEquation("olUnconstOffIn"));
  }

  // The pad is the path's source; the clocked element it reaches is named by the data path.
  AddEndpointLine(path, "  Source: ", "olSrc");
  Xml_Node dataPath;
  if (FindChild(path, "olDataPath", dataPath))
    AddEndpointLine(dataPath, "  Destination: ", "olDest");
  Xml_Node clock;
  if (FindDataPathClock(path, "olDestClk", clock))
    AddClockLine(clock, "  Destination Clock: ");
  AddOffsetDelayLines(path);
  if (HasChild(path, "olGuaranteed"))
    AddText("  Guaranteed Input Setup Parameter (Pin-to-Pin)\n");
  AddChildValueLine(path, "olClkUncert", "  Clock Uncertainty: ");

  if (m_linksEnabled && !m_advancedReport)
    AddImprovementWizardForPath(path);

  if (DispatchDescendants(path, "olDataPath") > 0 && DispatchDescendants(path, "olClkPath") > 0)
    AddText("\n");
  AddText(kDashRule);
}

void Qv_TransformXml::olUnconstOffOut(Xml_Node &path) {
  const bool min = IsMinOffsetPath(path);
  // Grouped as setup and hold paths, though the headline speaks of slowest and fastest.
  if (min)
    OpenPathSection(kHoldPaths);
  else if (m_reportMinPaths)
    OpenPathSection(kSetupPaths);
  AddPathIndexEntry(path, "olOff", "   to   ");

  double offset = 0.0;
  if (GetChildDouble(path, "olOff", offset)) {
    const char *label = m_reportMinPaths ? "Offset (slowest paths): " : "Offset: ";
    if (min)
      label = "Offset (fastest paths): ";
    AddHeadline(label, offset, SlackEquation("olUnconstOffOut"));
  }

  AddEndpointLine(path, "  Source: ", "olSrc");
  AddEndpointLine(path, "  Destination: ", "olDest");
  Xml_Node clock;
  if (FindDataPathClock(path, "olSrcClk", clock))
    AddClockLine(clock, "  Source Clock: ");
  AddOffsetDelayLines(path);
  AddChildValueLine(path, "olClkUncert", "  Clock Uncertainty: ");

  if (m_linksEnabled && !m_advancedReport)
    AddImprovementWizardForPath(path);

  if (DispatchDescendants(path, "olClkPath") > 0 && DispatchDescendants(path, "olDataPath") > 0)
    AddText("\n");
  AddText(kDashRule);
}
