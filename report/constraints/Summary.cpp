// The timing summary that closes the analysis: total errors and score, the coverage line and the
// design statistics (the global extremes the analyser found).
#include "Qv_FormatOptions.h"
#include "Qv_TransformXml.h"
#include "ReportText.h"

using report::kFrequencyUnit;
using report::kPrecision;
using report::kTimeUnit;

namespace {

// A statistics line "   <label>: <value>ns" printed when the child holds a number.
struct StatisticLine {
  const char *child;
  const char *label;
};

constexpr StatisticLine kStatisticLines[] = {
    {"olMaxCombDel", "Maximum combinational path delay"},
    {"olMaxFromToDel", "Maximum path delay from/to any node"},
    {"olMaxNetDel", "Maximum net delay"},
    {"olMaxNetSkew", "Maximum net skew"},
    {"olMaxInAfterClk", "Maximum input arrival time after clock"},
    {"olMinInBeforeClk", "Minimum input required time before clock"},
    {"olMaxOutBeforeClk", "Maximum output delay after clock"},
    {"olMinOutAfterClk", "Minimum output required time after clock"},
};

} // namespace

void Qv_TransformXml::olSum(Xml_Node &element) {
  int errors = 0;
  if (GetChildInt(element, "olErrCnt", errors))
    m_totals.timingErrors = errors;
  BeginSubtopic("Timing summary", 0, errors != 0);
  AddText("\n\nTiming summary:\n---------------\n");

  double score = 0.0;
  if (GetChildDouble(element, "olScore", score))
    m_totals.timingScore = score;
  // Timing errors: 3  Score: 412
  AddFormattedText("\nTiming errors: %d  Score: %.0f\n", errors, score);

  for (const char *part : {"olConstCov", "olStats", "olDebug"})
    DispatchDescendants(element, part);
}

void Qv_TransformXml::olStats(Xml_Node &element) {
  // Asked for every statistics block: the caller may change its mind between reports.
  const bool hide = m_options && m_options->IsHideStatistics();
  if (!hide) {
    AddText("Design statistics:\n");
    bool printed = false;
    double value;
    //    Minimum period:  10.000ns (Maximum frequency: 100.000MHz)
    if (GetChildDouble(element, "olMinPer", value)) {
      AddFormattedText("   Minimum period: %7.*f%s", kPrecision, value, kTimeUnit);
      // Footnote marks follow the period on its line.
      DispatchDescendants(element, "olFootnote");
      if (GetChildDouble(element, "olMaxFreq", value))
        AddFormattedText(" (Maximum frequency: %7.*f%s)\n", kPrecision, value, kFrequencyUnit);
      else
        AddText("\n");
      printed = true;
    }
    for (const StatisticLine &line : kStatisticLines) {
      if (!GetChildDouble(element, line.child, value))
        continue;
      AddFormattedText("   %s: %7.*f%s\n", line.label, kPrecision, value, kTimeUnit);
      printed = true;
    }
    AddText(printed ? "\n" : "No global statistics to report.\n");
  }

  // Messages inside the statistics are reported even when the statistics are hidden.
  for (const char *part : {"olWarn", "olInfo", "olDebug", "olNonDedClks"})
    DispatchDescendants(element, part);
}
