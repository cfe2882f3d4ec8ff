// The remaining path kinds: unconstrained paths (listed with their delay instead of a slack),
// the hold-violation report of a constraint with its paths, and relative offset-out paths.
#include "Qv_TransformXml.h"
#include "paths/PathListing.h"

using namespace paths;

namespace {

// True only when the attribute is present and reads exactly "true"; a missing attribute or any
// other value means the path is not a simple minimum path.
bool IsSimpleMinPath(const Xml_Node &path) {
  StringBase value;
  return GetAttribute(path, "olSimpleMinPath", value) && value == "true";
}

} // namespace

// Lists an unconstrained path: the index entry and headline carry its total delay instead of a
// slack, so the index entry is never marked failing.
void Qv_TransformXml::olUnconstPath(Xml_Node &path) {
  BeginPathRecord(path);
  const ListingStart start = OpenPathListing(path, "olTotDel");
  const bool simpleMin = IsSimpleMinPath(path);
  const bool clocked = start.detail.clocked;

  // Without both clocks, or on a simple minimum path, no skew enters the delay.
  bool showSkew = true;
  double totalDelay = 0.0;
  const bool hasTotalDelay = GetChildDouble(path, "olTotDel", totalDelay);
  if (hasTotalDelay) {
    // A path is combinational when it lacks a clock or is a simple minimum path; for example,
    // clocked and not simple with a minimum type gives the olUnconstMinPath equation and keeps the
    // skew line.
    const bool combinational = !clocked || simpleMin;
    const char *equation = path.name();
    if (combinational)
      equation = "olCombUnconstPath";
    else if (start.type.min)
      equation = "olUnconstMinPath";
    // Only a present total delay can turn the skew line off; without olTotDel, showSkew stays
    // true.
    showSkew = !combinational;
    AddHeadline(kDelayLabels[start.group], totalDelay, SlackEquation(equation));
  }

  AddEndpointLines(path);

  // olTotPathDel replaces the total delay when given; with neither value the line shows 0.
  double delay = totalDelay;
  GetChildDouble(path, "olTotPathDel", delay);
  AddDataPathDelayLine(delay, start.detail.levels);

  double skew = 0.0;
  // The skew prints negated, and the negated value is what gets recorded.
  if (showSkew && GetChildDouble(path, "olClkSkew", skew))
    AddValueLine("  Clock Path Skew: ", Negated(skew), &Qv_PathRecord::clockSkew);

  // A simple minimum path prints no clock lines, but it may still get an uncertainty line when it
  // is clocked.
  if (!simpleMin)
    AddClockLines(start.detail.detail);
  if (clocked)
    AddChildValueLine(path, "olClkUncert",
                      "  Clock Uncertainty: ", &Qv_PathRecord::clockUncertainty);

  if (m_linksEnabled && !m_advancedReport)
    AddImprovementWizardForPath(path);

  // The newline and closing rule come only after at least one detail table; with no table the
  // listing ends without a rule.
  if (DispatchDescendants(path, "olDetPath") > 0)
    AddText(StringBase("\n") + kDashRule);
  EndPathRecord();
}

// Opens the hold-violation subtopic once, and then each olRacePath under the element prints its
// own listing below it.
void Qv_TransformXml::olRacePathRpt(Xml_Node &element) {
  BeginHoldViolations();
  DispatchDescendants(element, "olRacePath");
}

void Qv_TransformXml::BeginHoldViolations() {
  // The same title names the level-1 subtopic and is printed between two dash rules.
  const StringBase title = "Hold Violations: " + m_constraintName;
  BeginSubtopic(title, 1, true);
  //   --------------------------------------------------------------------------------
  //   Hold Violations: TS_core_clk
  //   --------------------------------------------------------------------------------
  AddText(kDashRule);
  AddText(title);
  AddText(StringBase("\n") + kDashRule);
}

void Qv_TransformXml::olRacePath(Xml_Node &path) {
  BeginPathRecord(path);
  // The entry is marked failing when the slack is negative, which is the usual case for a hold
  // violation.
  AddPathIndexEntry(path, "olSlack", "   to   ");
  double slack = 0.0;
  if (GetChildDouble(path, "olSlack", slack))
    AddHeadline("Hold Violation: ", slack, SlackEquation(path.name()));
  AddEndpointLines(path);
  double requirement = 0.0;
  if (GetChildDouble(path, "olDelConst", requirement))
    AddValueLine("  Requirement: ", requirement, &Qv_PathRecord::requirement);

  Xml_Node detail;
  if (!FindChild(path, "olDetPath", detail)) {
    // Without detail, the delay is derived as requirement minus slack, with zero levels; for
    // example, 0.500 minus -0.200 gives 0.700. A missing value counts as 0.
    AddDataPathDelayLine(requirement - slack, 0);
  } else {
    // A levels value of -1 leaves the "Levels of Logic" part off; if olTotDel is missing, no data
    // path delay line prints at all.
    int levels = -1;
    GetChildInt(detail, "olLogLvls", levels);
    double delay = 0.0;
    if (GetChildDouble(detail, "olTotDel", delay))
      AddDataPathDelayLine(delay, levels);
  }

  // A hold check fails when the destination clock is late, so the skew is shown as stored.
  double skew = 0.0;
  GetChildDouble(path, "olClkSkew", skew);
  // The skew line always prints, showing 0.000 when olClkSkew is absent.
  AddValueLine("  Positive Clock Path Skew: ", skew, &Qv_PathRecord::clockSkew);

  AddClockLines(detail);
  AddChildValueLine(path, "olClkUncert", "  Clock Uncertainty: ", &Qv_PathRecord::clockUncertainty);

  if (m_linksEnabled)
    AddImprovementWizardForPath(path);

  DispatchDescendants(path, "olDetPath");
  // Unlike the other listings, the closing rule is printed whether or not any table was
  // dispatched.
  AddText(StringBase("\n") + kDashRule);
  EndPathRecord();
}

// Names become "comp" links when links are on, and plain text otherwise.
void Qv_TransformXml::AddComponentName(const StringBase &name) {
  if (m_linksEnabled)
    AddLinkOrText("comp", name, name);
  else
    AddText(name);
}

//            0.310ns delay dout_0   to   dout_3
void Qv_TransformXml::AddRelativeDelayLine(const Xml_Node &path) {
  double delay = 0.0;
  // The delay part prints only when olDataDel is given; the separator always prints, even when
  // both names are missing.
  if (GetChildDouble(path, "olDataDel", delay)) {
    AddFormattedText("         %7.*f%s delay ", kPrecision, delay, kUnit);
    if (Recording())
      m_pathRecord.dataPathDelay = delay;
  }
  StringBase source, destination;
  if (GetChildText(path, "olDataSrc", source))
    AddComponentName(source);
  AddText("   to   ");
  if (GetChildText(path, "olDataDest", destination))
    AddComponentName(destination);
  AddText("\n");
}

// Slack:    -0.120ns dout_3 relative to
//            0.310ns delay dout_0   to   dout_3
void Qv_TransformXml::olModOffOut(Xml_Node &path) {
  // Builds its own index entry instead of calling AddPathIndexEntry, because the entry holds the
  // slack and destination only, with no source.
  BeginPathRecord(path);
  StringBase entry;
  double slack = 0.0;
  const bool hasSlack = GetChildDouble(path, "olSlack", slack);
  if (hasSlack)
    entry = FormattedText("%7.*f%s ", kPrecision, slack, kUnit);
  StringBase destination;
  const bool hasDestination = GetChildText(path, "olDest", destination);
  entry += destination;
  // The path is failing only with a present, negative slack.
  const bool failing = hasSlack && slack < 0.0;
  if (Recording()) {
    m_pathRecord.failing = failing;
    if (hasDestination)
      m_pathRecord.destination = destination.str();
  }
  AddIndex(entry, failing);

  if (hasSlack) {
    AddFormattedText("Slack:   %7.*f%s ", kPrecision, slack, kUnit);
    // The slack is recorded without an equation; the same line continues with the destination and
    // " relative to".
    RecordHeadline("Slack: ", slack);
  }
  if (hasDestination)
    AddComponentName(destination);
  AddText(" relative to\n");
  AddRelativeDelayLine(path);

  if (m_linksEnabled)
    AddImprovementWizardForPath(path);

  // Each olDataPath prints a delay table titled "Data Path:", and the rule follows directly, with
  // no blank line.
  DispatchDescendants(path, "olDataPath");
  AddText(kDashRule);
  EndPathRecord();
}
