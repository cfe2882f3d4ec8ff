// The tables near the end of a report that list every constraint once more: the constraint list
// (requested and actual values, logic levels) and the constraint summary table, in its
// statistics form (with absolute slack and error count) or its per-check summary form.
#include <cstring>
#include <vector>

#include "Qv_TransformXml.h"
#include "ReportText.h"

using report::kDashRule;
using report::kFrequencyUnit;
using report::kPrecision;
using report::kTimeUnit;

namespace {

// Constraint names fill a 41-column first column; longer names continue on further lines.
constexpr int kNameColumn = 41;

// Widths of the rules under the statistics and summary table headings.
constexpr size_t kStatisticsRuleWidth = 102;
constexpr size_t kSummaryRuleWidth = 106;

// The two heading lines of a constraint summary table, between rules of its width: the
// statistics form and the per-check form.
struct TableHeading {
  size_t ruleWidth;
  const char *format; // name column, then the five value columns
  const char *top[5];
  const char *bottom[5];
};
constexpr TableHeading kStatisticsHeading{kStatisticsRuleWidth,
                                          "  %-*s | %-10s | %-10s | %-6s | %-10s |%-10s \n",
                                          {"Requested", "Actual", "Logic", "Absolute", "Number of"},
                                          {"", "", "Levels", "Slack", "errors"}};
constexpr TableHeading kSummaryHeading{kSummaryRuleWidth,
                                       "  %-*s | %-10s | %-10s | %-10s | %-10s |%-10s \n",
                                       {"Check", "Worst Case", "Best Case", "Timing", "Timing"},
                                       {"", "Slack", "Achievable", "Errors", "Score"}};

constexpr char kNotMetExplanation[] = "Asterisk (*) preceding a constraint indicates it was not "
                                      "met.\n   This may be due to a setup or hold violation.\n";

StringBase DashRule(size_t width) { return report::Repeat('-', width) + "\n"; }

// How many lines of the name column a name takes; an empty name still takes its first line.
// Where each line of the name column starts: a line takes 41 bytes of the name, fewer where the
// 41st would split a character; an empty name still takes its first line.
std::vector<size_t> NameLines(const StringBase &name) {
  std::vector<size_t> starts{0};
  const size_t column = static_cast<size_t>(kNameColumn);
  for (size_t start = 0; name.Length() - start > column;) {
    start += Utf8PrefixLength(name.c_str() + start, column);
    starts.push_back(start);
  }
  return starts;
}

// The unit of a row's values: frequencies in MHz, everything else in ns.
const char *RowUnit(const Xml_Node &row) {
  StringBase units;
  GetAttribute(row, "olUnits", units);
  return units == "olFreq" ? kFrequencyUnit : kTimeUnit;
}

// A row value with its unit ("100.000MHz"), or "N/A" when the child holds no number.
StringBase ChildValue(const Xml_Node &row, const char *child, const char *unit) {
  double value;
  if (!GetChildDouble(row, child, value))
    return StringBase("N/A");
  return FormattedText("%.*f%s", kPrecision, value, unit);
}

// The same read from an attribute.
StringBase AttributeValue(const Xml_Node &row, const char *attribute, const char *unit) {
  double value;
  if (!GetAttributeDouble(row, attribute, value))
    return StringBase("N/A");
  return FormattedText("%.*f%s", kPrecision, value, unit);
}

// An attribute's text as it stands, or "N/A".
StringBase AttributeText(const Xml_Node &row, const char *attribute) {
  StringBase text;
  return GetAttribute(row, attribute, text) ? text : StringBase("N/A");
}

// An actual value of more than eight characters would overrun its 10-column field once its unit
// is added: decimals are dropped from the end (one more for the longer unit), never more than
// all three, so large values stay whole and only lose precision.
constexpr size_t kActualDigits = 8;
constexpr size_t kMostDroppedDecimals = 3;

StringBase ShortenedActual(double value, const char *unit) {
  StringBase text;
  text = FormattedText("%.*f", kPrecision, value);
  if (text.Length() > kActualDigits) {
    size_t dropped =
        text.Length() - kActualDigits + (std::strcmp(unit, kFrequencyUnit) == 0 ? 1 : 0);
    if (dropped > kMostDroppedDecimals)
      dropped = kMostDroppedDecimals;
    text.Truncate(text.Length() - dropped);
  }
  return text + unit;
}

} // namespace

void Qv_TransformXml::olConstList(Xml_Node &element) {
  AddText(kNotMetExplanation);
  AddText("\n");
  AddText(kDashRule);
  //   Constraint                                | Requested  | Actual     | Logic
  //                                             |            |            | Levels
  AddFormattedText("  %-*s | %-10s | %-10s | %-6s\n", kNameColumn, "Constraint", "Requested",
                   "Actual", "Logic");
  AddFormattedText("  %-*s | %-10s | %-10s | %-6s\n", kNameColumn, "", "", "", "Levels");
  AddText(kDashRule);
  DispatchDescendants(element, "olConstListItem");
}

void Qv_TransformXml::olConstListItem(Xml_Node &element) {
  StringBase name;
  GetChildText(element, "olConstName", name);
  Xml_Node notMet;
  const char mark = FindChild(element, "olNotMet", notMet) ? '*' : ' ';
  const char *unit = RowUnit(element);

  const StringBase actual = ChildValue(element, "olActVal", unit);
  const StringBase requested = ChildValue(element, "olReqVal", unit);
  int levelCount = 0;
  StringBase levels("N/A");
  if (GetChildInt(element, "olLogLvls", levelCount))
    levels = FormattedText("%d", levelCount);

  // * cycle core_clk 8 ns                       | 8.000ns    | 8.412ns    | 6
  AddFormattedText("%c %-*.*s | %-10s | %-10s | %-5s\n", mark, kNameColumn, kNameColumn,
                   name.c_str(), requested.c_str(), actual.c_str(), levels.c_str());
  const std::vector<size_t> lines = NameLines(name);
  for (size_t line = 1; line < lines.size(); ++line) {
    AddFormattedText("  %-*.*s | %-10s | %-10s | %-5s\n", kNameColumn, kNameColumn,
                     name.c_str() + lines[line], " ", " ", " ");
  }
  AddText(kDashRule);
}

void Qv_TransformXml::olConstSummaryTable(Xml_Node &element) {
  StringBase emptyConstraints;
  if (GetAttribute(element, "olEmptyConstraints", emptyConstraints)) {
    AddFormattedText("Number of Timing Constraints that were not applied: %s\n\n",
                     emptyConstraints.c_str());
  }
  AddText(kNotMetExplanation);
  AddText("\n");

  const auto addHeading = [this](const TableHeading &heading) {
    AddText(DashRule(heading.ruleWidth));
    AddFormattedText(heading.format, kNameColumn, "Constraint", heading.top[0], heading.top[1],
                     heading.top[2], heading.top[3], heading.top[4]);
    AddFormattedText(heading.format, kNameColumn, "", heading.bottom[0], heading.bottom[1],
                     heading.bottom[2], heading.bottom[3], heading.bottom[4]);
    AddText(DashRule(heading.ruleWidth));
  };
  // A table with statistics rows prints only those; the per-check rows are its fallback.
  const Xml_NodeList statistics = element.getElementsByTagName("olConstStats");
  if (statistics.getLength() > 0) {
    addHeading(kStatisticsHeading);
    for (Xml_Node row : statistics)
      Dispatch(row);
    return;
  }
  addHeading(kSummaryHeading);
  DispatchDescendants(element, "olConstSummary");
}

void Qv_TransformXml::olConstStats(Xml_Node &element) {
  StringBase type("NotFound");
  GetAttribute(element, "olTCType", type);
  const bool holdRow = type == "HOLD";
  const char *unit = RowUnit(element);
  char mark = ' ';

  // A hold row exists only to show a hold violation: without negative slack it is left out.
  StringBase slackText("N/A");
  double slack;
  if (GetAttributeDouble(element, "olSlack", slack)) {
    slackText = FormattedText("%.*f%s", kPrecision, slack, kTimeUnit);
    if (slack < 0.0)
      mark = '*';
    else if (slack >= 0.0 && holdRow)
      return;
  }

  StringBase name;
  GetChildText(element, "olConstName", name);
  if (holdRow) {
    if (slackText == "N/A")
      return;
    name += " HOLD ERROR";
  }

  double value;
  const StringBase actual = GetAttributeDouble(element, "olActual", value)
                                ? ShortenedActual(value, unit)
                                : StringBase("N/A");
  const StringBase requested = AttributeValue(element, "olRequired", unit);
  const StringBase levels = AttributeText(element, "olLogLvls");
  const StringBase errors = AttributeText(element, "olErrors");

  AddFormattedText("%c %-*.*s | %-10s | %-10s | %-6s | %-10s | %-10s\n", mark, kNameColumn,
                   kNameColumn, name.c_str(), requested.c_str(), actual.c_str(), levels.c_str(),
                   slackText.c_str(), errors.c_str());
  const std::vector<size_t> lines = NameLines(name);
  for (size_t line = 1; line < lines.size(); ++line) {
    AddFormattedText("  %-*.*s | %-10s | %-10s | %-6s | %-10s | %-10s\n", kNameColumn, kNameColumn,
                     name.c_str() + lines[line], " ", " ", " ", " ", " ");
  }
  AddText(DashRule(kStatisticsRuleWidth));
}

namespace {

// The columns of one check of a constraint summary row. A check that lacks a value repeats the
// previous check's text for it.
struct CheckColumns {
  StringBase check, worst, best, errors, score;
};

bool IsCheck(const Xml_Node &node) { return node.isElement() && node.hasName("olConstData"); }

void FillCheck(const Xml_Node &data, CheckColumns &columns, char &mark) {
  GetAttribute(data, "type", columns.check);
  double value;
  if (GetAttributeDouble(data, "slack", value)) {
    columns.worst = FormattedText("%.*f%s", kPrecision, value, kTimeUnit);
    if (value < 0.0)
      mark = '*';
  }
  if (GetAttributeDouble(data, "best", value))
    columns.best = FormattedText("%.*f%s", kPrecision, value, kTimeUnit);
  GetAttribute(data, "errors", columns.errors);
  GetAttribute(data, "score", columns.score);
}

} // namespace

void Qv_TransformXml::olConstSummary(Xml_Node &element) {
  StringBase name;
  GetChildText(element, "olConstName", name);
  char mark = ' ';
  CheckColumns columns;

  // The checks are read beside the name lines: the first with the first line, each further
  // sibling with a further line, and one more after the last line.
  Xml_Node cursor = element.getFirstChild();
  while (!cursor.isNull() && !IsCheck(cursor))
    cursor = cursor.getNextSibling();
  if (!cursor.isNull())
    FillCheck(cursor, columns, mark);

  AddFormattedText("%c %-*.*s | %-10s | %-10s | %-10s | %-10s | %-10s\n", mark, kNameColumn,
                   kNameColumn, name.c_str(), columns.check.c_str(), columns.worst.c_str(),
                   columns.best.c_str(), columns.errors.c_str(), columns.score.c_str());
  const std::vector<size_t> lines = NameLines(name);
  for (size_t line = 1; line < lines.size(); ++line) {
    if (!cursor.isNull())
      cursor = cursor.getNextSibling();
    if (IsCheck(cursor)) {
      FillCheck(cursor, columns, mark);
      AddFormattedText("  %-*.*s | %-10s | %-10s | %-10s | %-10s | %-10s\n", kNameColumn,
                       kNameColumn, name.c_str() + lines[line], columns.check.c_str(),
                       columns.worst.c_str(), columns.best.c_str(), columns.errors.c_str(),
                       columns.score.c_str());
    } else {
      AddFormattedText("  %-*.*s | %-10s | %-10s | %-10s | %-10s | %-10s\n", kNameColumn,
                       kNameColumn, name.c_str() + lines[line], " ", " ", " ", " ", " ");
    }
  }
  if (!cursor.isNull())
    cursor = cursor.getNextSibling();
  if (IsCheck(cursor)) {
    FillCheck(cursor, columns, mark);
    AddFormattedText("  %-*.*s | %-10s | %-10s | %-10s | %-10s | %-10s\n", kNameColumn, kNameColumn,
                     " ", columns.check.c_str(), columns.worst.c_str(), columns.best.c_str(),
                     columns.errors.c_str(), columns.score.c_str());
  }
  AddText(DashRule(kSummaryRuleWidth));
}
