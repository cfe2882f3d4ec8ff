// Net reports: the delay of a net, or its slack against a delay or skew limit, each followed by
// its detail table of driver-to-load delays.
#include "Qv_TransformXml.h"
#include "ReportText.h"

using report::kDashRule;
using report::kPrecision;
using report::kTimeUnit;

namespace {

// Name columns of the detail tables; longer names keep their beginning.
constexpr int kDelayNameWidth = 33;
constexpr int kSkewNameWidth = 28;

// Driver, load, marker and delay of a detail row; false when the row lacks its driver, load or
// delay element. A delay that is not a number reads as 0.
bool ReadDetailRow(const Xml_Node &row, StringBase &driver, StringBase &load, char &marker,
                   double &delay) {
  Xml_Node delayInfo;
  if (!GetChildText(row, "olSrc", driver) || !GetChildText(row, "olDest", load) ||
      !FindChild(row, "olNetDelInfo", delayInfo))
    return false;
  const std::string *accuracy = delayInfo.findAttribute("olAcc");
  marker = report::AccuracyMarker(accuracy ? accuracy->c_str() : nullptr);
  delay = 0.0;
  GetNodeDouble(delayInfo, delay);
  return true;
}

} // namespace

void Qv_TransformXml::AddNetIndexEntry(Xml_Node &item, const char *labelFormat,
                                       const char *valueElement) {
  StringBase entry;
  double value = 0.0;
  const bool hasValue = GetChildDouble(item, valueElement, value);
  if (hasValue)
    entry = FormattedText(labelFormat, kPrecision, value, kTimeUnit);
  StringBase net;
  GetChildText(item, "olNet", net);
  entry += net;
  const bool failing = hasValue && value < 0 && StringBase(valueElement) == "olSlack";
  AddIndex(entry, failing);
}

void Qv_TransformXml::AddNetName(const StringBase &name) {
  if (m_linksEnabled)
    AddLinkOrText("net", name, name);
  else
    AddText(name);
}

void Qv_TransformXml::AddNetDetailTables(Xml_Node &item, const char *detailElement) {
  if (DispatchDescendants(item, detailElement) > 0) {
    AddText("\n");
    AddText(kDashRule);
  }
}

void Qv_TransformXml::olDelNet(Xml_Node &item) {
  // Delay:     1.234ns net_a
  AddNetIndexEntry(item, "Delay: %7.*f%s ", "olDel");
  double delay = 0.0;
  if (GetChildDouble(item, "olDel", delay))
    AddFormattedText("Delay:   %7.*f%s ", kPrecision, delay, kTimeUnit);
  StringBase net;
  if (GetChildText(item, "olNet", net))
    AddNetName(net);
  AddText("\n");
  AddNetDetailTables(item, "olDetNet");
}

void Qv_TransformXml::FormatNetConstraint(Xml_Node &item, const char *valueElement,
                                          const char *format, const char *detailElement) {
  AddNetIndexEntry(item, "Slack: %7.*f%s ", "olSlack");
  // Slack:     0.766ns net_a
  double slack = 0.0;
  if (!GetChildDouble(item, "olSlack", slack))
    return;
  AddFormattedText("Slack:   %7.*f%s ", kPrecision, slack, kTimeUnit);
  StringBase net;
  if (!GetChildText(item, "olNet", net))
    return;
  AddNetName(net);
  // Without the three numbers of the compliance line the item ends here, its line left open as
  // the analyser's own reports leave it.
  double value = 0.0, margin = 0.0, limit = 0.0;
  if (!GetChildDouble(item, valueElement, value) || !GetChildDouble(item, "olAbsSlack", margin) ||
      !GetChildDouble(item, "olTimeConst", limit))
    return;
  AddText("\n");
  // Report:    1.234ns delay meets   2.000ns timing constraint by 0.766ns
  Xml_Node notMet;
  const bool failing = FindChild(item, "olNotMet", notMet);
  AddFormattedText(format, failing ? "Error: " : "Report:", kPrecision, value, kTimeUnit,
                   failing ? "exceeds" : "meets", kPrecision, limit, kTimeUnit, kPrecision, margin,
                   kTimeUnit);
  AddNetDetailTables(item, detailElement);
}

void Qv_TransformXml::olSlackNet(Xml_Node &item) {
  FormatNetConstraint(item, "olDel", "%s  %7.*f%s delay %s %7.*f%s timing constraint by %.*f%s\n",
                      "olDetNet");
}

void Qv_TransformXml::olSkewNet(Xml_Node &item) {
  FormatNetConstraint(item, "olSkew", "%s  %7.*f%s skew %s %7.*f%s timing constraint by %.*f%s\n",
                      "olDetSkewNet");
}

void Qv_TransformXml::olDetNet(Xml_Node &table) {
  AddText("From                              To                                 Delay(ns)\n");
  DispatchDescendants(table, "olNetDel");
}

void Qv_TransformXml::olDetSkewNet(Xml_Node &table) {
  AddText("From                         To                           Delay(ns)  Skew(ns)\n");
  DispatchDescendants(table, "olNetSkew");
}

void Qv_TransformXml::olNetDel(Xml_Node &row) {
  StringBase driver, load;
  char marker = ' ';
  double delay = 0.0;
  if (!ReadDetailRow(row, driver, load, marker, delay))
    return;
  // drv_ff.Q                          load_b.D                           e  0.998
  AddFormattedText("%-*.*s %-*.*s  %c%7.*f\n", kDelayNameWidth, kDelayNameWidth, driver.c_str(),
                   kDelayNameWidth, kDelayNameWidth, load.c_str(), marker, kPrecision, delay);
}

void Qv_TransformXml::olNetSkew(Xml_Node &row) {
  StringBase driver, load;
  char marker = ' ';
  double delay = 0.0, skew = 0.0;
  if (!ReadDetailRow(row, driver, load, marker, delay) || !GetChildDouble(row, "olSkew", skew))
    return;
  AddFormattedText("%-*.*s %-*.*s  %c%7.*f%7.*f\n", kSkewNameWidth, kSkewNameWidth, driver.c_str(),
                   kSkewNameWidth, kSkewNameWidth, load.c_str(), marker, kPrecision, delay,
                   kPrecision, skew);
}
