// The opening of each timing constraint (its banner with the analysed counts and limit values),
// the coverage statement, and the count of unmet constraints.
#include <cstdint>

#include "Qv_TransformXml.h"
#include "ReportText.h"

using report::kDashRule;
using report::kEqualsRule;
using report::kPrecision;
using report::Plural;

namespace {

// Wide wrapping suits the 133-column listing; the narrow form fits an 80-column terminal.
constexpr size_t kWideLineLimit = 133;
constexpr size_t kNarrowLineLimit = 80;

// Whether hold (race) checking was done, as the hold error count states it.
enum class HoldCheck { On, Unstated, Off };

HoldCheck ReadHoldCheck(const Xml_Node &head) {
  Xml_Node holdErrors;
  if (!FindChild(head, "olErrCntHold", holdErrors))
    return HoldCheck::Off;
  StringBase raceChecked;
  if (!GetAttribute(holdErrors, "olRaceChecked", raceChecked))
    return HoldCheck::Unstated;
  return raceChecked == "TRUE" ? HoldCheck::On : HoldCheck::Off;
}

// A limit line " <label> is <value><unit>." printed when the child holds a number.
struct LimitLine {
  const char *child;
  const char *label;
  const char *unit;
};

constexpr LimitLine kLimitLines[] = {
    {"olMinPer", "Minimum period", report::kTimeUnit},
    {"olMaxDel", "Maximum delay", report::kTimeUnit},
    {"olMaxFreq", "Maximum frequency", report::kFrequencyUnit},
    {"olMaxNetDel", "Maximum net delay", report::kTimeUnit},
    {"olMaxNetSkew", "Maximum net skew", report::kTimeUnit},
};

} // namespace

void Qv_TransformXml::OpenConstraintsSection() {
  if (!m_firstConstraint)
    return;
  BeginSubtopic("Timing Constraints", 0, false);
  m_firstConstraint = false;
}

void Qv_TransformXml::olConstHead(Xml_Node &element) {
  OpenConstraintsSection();
  // Every constraint opens its own path groups again.
  m_firstSetupPaths = true;
  m_firstHoldPaths = true;
  m_firstFastestPaths = true;
  m_firstSlowestPaths = true;

  int setup = 0;
  GetChildInt(element, "olErrCntSetup", setup);
  const HoldCheck holdCheck = ReadHoldCheck(element);
  int hold = 0;
  GetChildInt(element, "olErrCntHold", hold);
  // Summed wide: two counts near the int limit must not overflow.
  const long long total = static_cast<long long>(setup) + hold;

  StringBase name;
  GetChildText(element, "olConstName", name);
  m_constraintName = name;
  BeginConstraintRecord(name);
  BeginSubtopic(name, 1, total != 0);

  AddText(StringBase("\n") + kEqualsRule);
  AddWrappedText("Timing constraint: " + name + "\n\n", true);

  // "12 path " counts 12 items and names them "path items": what follows the first blank stands
  // in front of the word "item".
  StringBase itemText;
  GetChildText(element, "olItemCnt", itemText);
  double items = 0.0;
  GetChildDouble(element, "olItemCnt", items);
  const size_t blank = itemText.GetIndexOfFirstChar(' ');
  if (blank == StringBase::npos)
    itemText.Empty();
  else
    itemText = StringBase(itemText.c_str() + blank + 1, itemText.Length() - blank - 1);
  const char *itemPlural = items == 1.0 ? "" : "s";

  //  40 items analyzed, 3 timing errors detected. (2 setup errors, 1 hold error)
  const bool holdCounted =
      holdCheck == HoldCheck::On || (holdCheck == HoldCheck::Unstated && hold > 0);
  if (holdCounted) {
    AddFormattedText(" %.0f %sitem%s analyzed, %lld timing error%s detected. (%d setup error%s, "
                     "%d hold error%s)\n",
                     items, itemText.c_str(), itemPlural, total, Plural(total), setup,
                     Plural(setup), hold, Plural(hold));
  } else {
    // Without hold checking only the setup errors are counted.
    AddFormattedText(" %.0f %sitem%s analyzed, %d timing error%s detected.\n", items,
                     itemText.c_str(), itemPlural, setup, Plural(setup));
  }
  if (m_inConstraint) {
    Qv_ConstraintRecord &record = m_constraintRecord;
    if (GetChildDouble(element, "olItemCnt", items))
      record.itemsAnalyzed = items;
    std::string noun = itemText.str();
    while (!noun.empty() && noun.back() == ' ')
      noun.pop_back();
    if (!noun.empty())
      record.itemNoun = noun;
    record.setupErrors = setup;
    record.holdErrors = holdCounted ? hold : 0;
    record.timingErrors = holdCounted ? total : setup;
    record.met = record.timingErrors == 0;
  }

  //  Minimum period is  10.000ns.
  for (const LimitLine &line : kLimitLines) {
    double value;
    if (GetChildDouble(element, line.child, value))
      AddLimitLine(line.label, value, line.unit);
  }
  double offset;
  if (GetChildDouble(element, "olMinOff", offset))
    AddLimitLine(offset >= 0.0 ? "Minimum allowable offset" : "Offset", offset, report::kTimeUnit);
  Xml_Node maxOffset;
  if (FindChild(element, "olMaxOff", maxOffset)) {
    if (GetNodeDouble(maxOffset, offset))
      AddLimitLine("Maximum allowable offset", offset, report::kTimeUnit);
    else
      AddText(" There is no minimum offset greater than zero for this constraint.\n");
  }

  AddText(kDashRule);
}

//  Minimum period is  10.000ns.
void Qv_TransformXml::AddLimitLine(const char *label, double value, const char *unit) {
  AddFormattedText(" %s is %7.*f%s.\n", label, kPrecision, value, unit);
  // The constraint's record takes the first: the best case its analysis achieved.
  if (!m_inConstraint || m_constraintRecord.type)
    return;
  m_constraintRecord.type = label;
  m_constraintRecord.bestCase = value;
  m_constraintRecord.unit = unit;
}

void Qv_TransformXml::olConst(Xml_Node &element) {
  OpenConstraintsSection();
  // The banner and path reports inside were formatted and dropped as they completed; this
  // reaches what is left.
  olDescend(element);
}

void Qv_TransformXml::olConstCov(Xml_Node &element) {
  StringBase paths, nets, connections;
  if (!GetChildText(element, "olPathCnt", paths) || paths.IsEmpty())
    return;
  if (!GetChildText(element, "olNetCnt", nets) || nets.IsEmpty())
    return;
  if (!GetChildText(element, "olConnCnt", connections) || connections.IsEmpty())
    return;

  // The counts are printed as the analyser wrote them, grouping and all.
  StringBase text;
  double percent;
  if (GetChildDouble(element, "olPct", percent)) {
    text = FormattedText(
        "\nConstraints cover %s paths, %s nets, and %s connections (%.1f%% coverage)\n\n",
        paths.c_str(), nets.c_str(), connections.c_str(), percent);
  } else {
    text = FormattedText("\nConstraints cover %s paths, %s nets, and %s connections\n\n",
                         paths.c_str(), nets.c_str(), connections.c_str());
  }
  AddWrappedText(text, true);
}

void Qv_TransformXml::olUnmetConstCnt(Xml_Node &element) {
  // The engine hands this element over once with its text and once more without it when the
  // element ends; only the first hand-over reports.
  StringBase text;
  if (!GetNodeText(element, text))
    return;
  int count = 0;
  if (GetNodeInt(element, count))
    m_totals.constraintsNotMet = count;

  BeginSubtopic("Constraint compliance", 0, false);
  if (count == 0)
    AddText("\n\nAll constraints were met.\n");
  else
    AddFormattedText("\n\n%d constraint%s not met.\n", count, count > 1 ? "s" : "");
}

void Qv_TransformXml::AddWrappedText(const StringBase &text, bool wide) {
  const size_t limit = wide ? kWideLineLimit : kNarrowLineLimit;
  const std::string &all = text.str();
  // Walk an offset instead of copying the rest for each line: names may be very long.
  size_t start = 0;
  while (all.size() - start > limit) {
    // Break after the last blank that fits, else after the last slash (path names have no
    // blanks), else hard at the limit. A break character in the first column would leave an
    // empty line, so it does not count.
    size_t breakAt = all.rfind(' ', start + limit - 1);
    if (breakAt == std::string::npos || breakAt < start + 1) {
      breakAt = all.rfind('/', start + limit - 1);
      if (breakAt == std::string::npos || breakAt < start + 1)
        breakAt = start + Utf8PrefixLength(all.c_str() + start, limit) - 1;
    }
    AddText(StringBase(all.c_str() + start, breakAt + 1 - start) + "\n");
    start = breakAt + 1;
  }
  if (start < all.size())
    AddText(StringBase(all.c_str() + start, all.size() - start));
}
