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

// What sets the four kinds of offset listing apart; everything else they write alike.
struct OffsetListing {
  // An input offset (the pad is the source; the destination clock is shown) rather than an
  // output offset (the source clock is shown, and its table comes first).
  bool input;
  // A slack against the offset requirement rather than the offset itself.
  bool constrained;
  // The path groups of maximum and minimum paths, and whether minimum paths are grouped even
  // when the report does not list both kinds.
  Qv_TransformXml::PathSection maxGroup, minGroup;
  bool minAlwaysGrouped;
  // Between the end points of the index entry.
  const char *separator;
  // The second table is shown only after a first one.
  bool secondTableNeedsFirst;
  // Headline labels: plain, when the report lists minimum paths too, and of a minimum path.
  const char *const *labels;
};

namespace {

constexpr auto kSetup = Qv_TransformXml::kSetupPaths;
constexpr auto kHold = Qv_TransformXml::kHoldPaths;
constexpr auto kSlowest = Qv_TransformXml::kSlowestPaths;
constexpr auto kFastest = Qv_TransformXml::kFastestPaths;

// clang-format off
constexpr const char *kConstOffInLabels[] = {"Slack: ", "Slack (setup path): ", "Slack (hold path): "};
constexpr const char *kConstOffOutLabels[] = {"Slack: ", "Slack (slowest paths): ", "Slack (fastest paths): "};
constexpr const char *kUnconstOffInLabels[] = {"Offset: ", "Offset (setup paths): ", "Offset (hold paths): "};
constexpr const char *kUnconstOffOutLabels[] = {"Offset: ", "Offset (slowest paths): ", "Offset (fastest paths): "};

// The output offsets' headlines speak of slowest and fastest paths, but only the constrained
// ones are grouped that way.
//                                       input  constrained  groups            always  separator       needs   labels
constexpr OffsetListing kConstOffIn     {true,  true,        kSetup,   kHold,    true,   "   to   ",     false,  kConstOffInLabels};
constexpr OffsetListing kConstOffOut    {false, true,        kSlowest, kFastest, false,  "   to   ",     true,   kConstOffOutLabels};
constexpr OffsetListing kUnconstOffIn   {true,  false,       kSetup,   kHold,    true,   "   before   ", true,   kUnconstOffInLabels};
constexpr OffsetListing kUnconstOffOut  {false, false,       kSetup,   kHold,    true,   "   to   ",     true,   kUnconstOffOutLabels};
// clang-format on

} // namespace

//   Data Path Delay:      2.400ns (Levels of Logic = 2)
//   Clock Path Delay:     1.100ns (Levels of Logic = 1)
void Qv_TransformXml::AddOffsetDelayLines(const Xml_Node &path) {
  static const struct {
    const char *element;
    const char *label;
    bool data;
  } kSummaries[] = {{"olDataPath", "  Data Path Delay: ", true},
                    {"olClkPath", "  Clock Path Delay: ", false}};
  for (const auto &summary : kSummaries) {
    Xml_Node table;
    double delay = 0.0;
    if (!FindChild(path, summary.element, table) || !GetChildDouble(table, "olTotDel", delay))
      continue;
    int levels = 0;
    const bool hasLevels = GetChildInt(table, "olLogLvls", levels);
    if (hasLevels)
      AddLevelsLine(summary.label, delay, levels);
    else
      AddValueLine(summary.label, delay);
    if (!Recording())
      continue;
    if (!summary.data) {
      m_pathRecord.clockPathDelay = delay;
      continue;
    }
    m_pathRecord.dataPathDelay = delay;
    if (hasLevels)
      m_pathRecord.levels = levels;
  }
}

void Qv_TransformXml::olConstOffIn(Xml_Node &path) { FormatOffsetPath(path, kConstOffIn); }

void Qv_TransformXml::olConstOffOut(Xml_Node &path) { FormatOffsetPath(path, kConstOffOut); }

void Qv_TransformXml::olUnconstOffIn(Xml_Node &path) { FormatOffsetPath(path, kUnconstOffIn); }

void Qv_TransformXml::olUnconstOffOut(Xml_Node &path) { FormatOffsetPath(path, kUnconstOffOut); }

void Qv_TransformXml::FormatOffsetPath(Xml_Node &path, const OffsetListing &listing) {
  BeginPathRecord(path);
  const bool min = IsMinOffsetPath(path);
  if (min && listing.minAlwaysGrouped)
    OpenPathSection(listing.minGroup);
  else if (m_reportMinPaths)
    OpenPathSection(min ? listing.minGroup : listing.maxGroup);
  const char *valueName = listing.constrained ? "olSlack" : "olOff";
  AddPathIndexEntry(path, valueName, listing.separator);

  // A constrained input offset of a minimum path is a hold check, which may be guaranteed or
  // have no duration; both change its headline and lines.
  const bool holdCheck = listing.input && listing.constrained && min;
  const bool noDuration = holdCheck && IsNoDurationPath(path);
  double guaranteed = 0.0;
  const bool hasGuaranteed =
      listing.input && listing.constrained && GetChildDouble(path, "olGuarInSetup", guaranteed);
  double value = 0.0;
  if (GetChildDouble(path, valueName, value)) {
    const char *equation = path.name();
    if (holdCheck && hasGuaranteed)
      equation = "olConstOffInMinGuaranteedPath";
    else if (noDuration)
      equation = "olConstOffInMinNoDurationPath";
    else if (holdCheck)
      equation = "olConstOffInMinPath";
    const char *label = listing.labels[m_reportMinPaths ? 1 : 0];
    if (min)
      label = noDuration ? "Delay (hold path): " : listing.labels[2];
    AddHeadline(label, value, SlackEquation(equation));
  }

  AddEndpointLine(path, "  Source: ", "olSrc");
  // An unconstrained input offset names the clocked element it reaches in its data path.
  Xml_Node dataPath;
  if (listing.input && !listing.constrained)
    FindChild(path, "olDataPath", dataPath);
  else
    dataPath = path;
  AddEndpointLine(dataPath, "  Destination: ", "olDest");
  Xml_Node clock;
  if (listing.input && FindDataPathClock(path, "olDestClk", clock))
    AddClockLine(clock, "  Destination Clock: ", &Qv_PathRecord::destinationClock);
  else if (!listing.input && FindDataPathClock(path, "olSrcClk", clock))
    AddClockLine(clock, "  Source Clock: ", &Qv_PathRecord::sourceClock);
  // A hold offset without a duration has nothing to be measured against.
  double offset = 0.0;
  if (listing.constrained && GetChildDouble(path, "olOff", offset) && !noDuration)
    AddValueLine("  Requirement: ", offset, &Qv_PathRecord::requirement);
  AddOffsetDelayLines(path);

  //   Input Setup:          1.800ns (Guaranteed Pin-to-Pin)
  if (hasGuaranteed)
    AddFormattedText("%-*s%.*f%s (Guaranteed Pin-to-Pin)\n", kLabelWidth,
                     min ? "  Input Hold: " : "  Input Setup: ", kPrecision, guaranteed, kUnit);
  if (listing.input && !listing.constrained && HasChild(path, "olGuaranteed"))
    AddText("  Guaranteed Input Setup Parameter (Pin-to-Pin)\n");
  // A guaranteed hold time already includes the uncertainty.
  if (!(holdCheck && hasGuaranteed))
    AddChildValueLine(path, "olClkUncert",
                      "  Clock Uncertainty: ", &Qv_PathRecord::clockUncertainty);

  if (m_linksEnabled && (listing.constrained || !m_advancedReport))
    AddImprovementWizardForPath(path);

  // The clock reaches an output first, so its table leads there.
  const char *first = listing.input ? "olDataPath" : "olClkPath";
  const char *second = listing.input ? "olClkPath" : "olDataPath";
  const size_t firstTables = DispatchDescendants(path, first);
  const bool showSecond = firstTables > 0 || !listing.secondTableNeedsFirst;
  const size_t secondTables = showSecond ? DispatchDescendants(path, second) : 0;
  if (listing.secondTableNeedsFirst ? secondTables > 0 : firstTables + secondTables > 0)
    AddText("\n");
  AddText(kDashRule);
  EndPathRecord();
}
